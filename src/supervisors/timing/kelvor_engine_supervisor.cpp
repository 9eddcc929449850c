#include "supervisors/timing/kelvor_engine_supervisor.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tKelvorVibrexTimingEngineSupervisor";

}  // namespace

tKelvorVibrexTimingEngineSupervisor::tKelvorVibrexTimingEngineSupervisor() : tImplements(kSource, kPeerOptional) {}

// The stored settings keep the channels, for the next connection.
void tKelvorVibrexTimingEngineSupervisor::exchangeChannelData(tStatus2& status) {
  if (peer() == nullptr) {
    status.set(kBadState, {kSource, 269});
    return;
  }
  tVibrexTimingEngineData data = settings().data;
  reportFailure(data, status);
  askPeer(data.timingPart, status);
  if (status.isNotFatal() && primitive() != nullptr) primitive()->setTimingSettings(data, status);
}

void tKelvorVibrexTimingEngineSupervisor::askPeer(tVibrexTimingPart& timing, tStatus2& status) {
  const auto count = static_cast<u32>(timing.firstChannels.size());
  tFixedSizeControlParameterBlock question((count + 1) * sizeof(u32), status);
  tFixedSizeControlParameterBlock answer((count + 2) * sizeof(u32), status);
  // The caller writes what the peer reads.
  const tControlRequest blocks{.code = kControlGetChannelPositions, .in = &answer, .out = &question};

  blocks.write(status, count);
  for (const u32 channel : timing.firstChannels) blocks.write(status, channel);
  if (status.isFatal()) return;
  peer()->control(blocks.code, &question, &answer, status);

  u32 answered = 0;
  if (blocks.read(status, answered) && answered != count) status.set(kBadState, {kSource, 295});
  for (u32& lane : timing.firstChannels) blocks.read(status, lane);
  blocks.read(status, timing.sharedErrorMask);
}

}  // namespace nQelVarnel100
