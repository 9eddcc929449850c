#include "primitives/streams/lumbra_raw_stream.h"

#include "primitives/streams/lumbra_board_wait.h"
#include "regmaps/modules/lumbra/lumbra_set.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tLumbraRawInternalStreamPrimitive";

using tStream = tLumbraRawInternalStreamPrimitive;

constexpr u32 kListBits = 5;
constexpr tPoll kSelectPoll = {.limit = 1_s, .onTimeout = kBadState, .verdict = tVerdict::kRecheck};

}  // namespace

tStream::tLumbraRawInternalStreamPrimitive(tLumbraModuleRegMaps& maps, tModulePLL& pll)
    : tInternalStreamPrimitive(maps.rawDataFifoAdapter, kListBits, pll), board_(maps.analogBoardControl) {}

void tStream::start(tStatus2& status) {
  tInternalStreamPrimitive::start(status);
  postWrites(status);
}

void tStream::stop(tStatus2& status) {
  tInternalStreamPrimitive::stop(status);
  postWrites(status);
}

void tStream::uncommit(tStatus2& status) {
  board_.refreshReg0x14(status);
  if (board_.state.getStreaming() || board_.state.getBit8()) {
    board_.control.writeField7(0, status);
    waitWhileBoardBusy(board_, status);
  }
  tInternalStreamPrimitive::uncommit(status);
}

void tStream::prepareModule(tStatus2& status) { board_.control.writeField5(0, status); }

void tStream::programSources(std::span<const tInternalStreamChannel> sources, tStatus2& status) {
  for (u32 position = 0; position < sources.size() && status.isNotFatal(); ++position) {
    const tInternalStreamChannel& source = sources[position];
    if (source.kind < kBoardSource) {
      selectChannelSource(source, status);
    } else if (source.kind == kBoardSource) {
      selectBoardSource(source.value, status);
    } else {
      setTStatus2(status, kBadState, {kSource, __LINE__});
    }
    writeListEntry(position, source.kind, status);
  }
  applyChannelSources(status);
}

void tStream::selectChannelSource(const tInternalStreamChannel& source, tStatus2& status) {
  auto& control = board_.channelControl.at(source.kind / 2, status);
  if (source.kind % 2 != 0) {
    control.setField1(source.value, status);
  } else {
    control.setField3(source.value, status);
  }
  control.setField7(1, status);
}

void tStream::selectBoardSource(u32 value, tStatus2& status) {
  board_.control.setField7(1, status);
  if (value < kSecondGroup) {
    board_.control.setField4(1, status).writeField3(value, status);
  } else {
    board_.control.setField4(0, status).setField5(1, status).writeField1(value - kSecondGroup, status);
  }
  board_.readStatusRegister(status);
  waitWhileBoardBusy(board_, status);
}

void tStream::applyChannelSources(tStatus2& status) {
  for (auto& control : board_.channelControl) control.flush(status);
  board_.readStatusRegister(status);
  for (auto& state : board_.channelState) {
    const auto isApplied = [&] { return !state.readSelect(status); };
    if (!isApplied()) pollUntil(kSelectPoll, status, isApplied);
  }
}

}  // namespace nQelPellam100
