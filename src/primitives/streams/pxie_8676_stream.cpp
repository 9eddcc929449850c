#include "primitives/streams/pxie_8676_stream.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "primitives/streams/pxie_8676_converter_control.h"
#include "regmaps/modules/puretone/stream_mux.h"
#include "regmaps/modules/pxie8676/raw_data_fifo_adapter.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tPXIe_8676InternalStreamPrimitive";

using tStream = tPXIe_8676InternalStreamPrimitive;

constexpr u32 kListBits = 7;

/// The converters come first among the sources; the slots of the first multiplexer follow them.
constexpr u32 kFirstMultiplexedSource = 4;
constexpr u32 kSlotCount = 8;
constexpr u32 kNoConverter = 2;

constexpr tPoll kConverterPoll = {.limit = 15_s, .onTimeout = kHandshakeTimeout};

// Slot n is the n-th byte of the two slot registers, of which it takes bits 5..0.
void writeSlot(tPuretoneStreamMuxRegMap& multiplexer, u32 slot, u32 signal, tStatus2& status) {
  if (slot >= kSlotCount) setTStatus2(status, kBadState, {kSource, __LINE__});
  using tSlotWriter = void (tPuretoneStreamMuxRegMap::*)(u32, tStatus2&, bool);
  constexpr std::array<tSlotWriter, kSlotCount> kSlotWriters = {
      &tPuretoneStreamMuxRegMap::writeReg0x08Bits5To0,   &tPuretoneStreamMuxRegMap::writeReg0x08Bits13To8,
      &tPuretoneStreamMuxRegMap::writeReg0x08Bits21To16, &tPuretoneStreamMuxRegMap::writeReg0x08Bits29To24,
      &tPuretoneStreamMuxRegMap::writeReg0x0CBits5To0,   &tPuretoneStreamMuxRegMap::writeReg0x0CBits13To8,
      &tPuretoneStreamMuxRegMap::writeReg0x0CBits21To16, &tPuretoneStreamMuxRegMap::writeReg0x0CBits29To24};
  if (slot < kSlotCount) (multiplexer.*kSlotWriters[slot])(signal, status, false);
}

}  // namespace

tStream::tPXIe_8676InternalStreamPrimitive(tPXIe8676RawDataFifoAdapterRegMap& adapter,
                                           iPXIe8676_PXIe8676AnalogInterfaceRegMap& analogInterface,
                                           const tMultiplexers& multiplexers, tModulePLL& pll)
    : tInternalStreamPrimitive(adapter, kListBits, pll),
      analogInterface_(analogInterface),
      multiplexers_(multiplexers) {}

void tStream::stop(tStatus2& status) {
  tInternalStreamPrimitive::stop(status);
  for (tPuretoneStreamMuxRegMap* multiplexer : multiplexers_) multiplexer->writeReg0x10Bits7To0(0, status);
}

void tStream::uncommit(tStatus2& status) {
  tInternalStreamPrimitive::uncommit(status);
  tPXIe_8676ConverterControl converter(analogInterface_);
  converter.enableA(0, status);
  converter.resetB(1, status);
  converter.enableB(1, status);
  pollUntil(kConverterPoll, status, [&] { return !converter.isBusy(status); });
}

void tStream::programSources(std::span<const tInternalStreamChannel> sources, tStatus2& status) {
  std::array<u32, std::tuple_size_v<tMultiplexers>> usedSlots{};
  for (u32 position = 0; position < sources.size() && status.isNotFatal(); ++position) {
    const tInternalStreamChannel& source = sources[position];
    if (source.kind < kFirstMultiplexedSource) {
      writeListEntry(position, source.kind, status);
    } else {
      const size_t m = source.routing == kFirstMultiplexedSource ? 0 : 1;
      const u32 slot = usedSlots[m]++;
      writeListEntry(position, source.routing + slot, status);
      writeSlot(*multiplexers_[m], slot, source.source, status);
    }
    synchronizeConverter(source, status);
  }

  for (size_t m = 0; m < usedSlots.size(); ++m) {
    if (usedSlots[m] == 0) continue;
    multiplexers_[m]->writeReg0x10Bits7To0((1u << usedSlots[m]) - 1, status);
    multiplexers_[m]->writeReg0x14Bit0(1, status);
  }
}

void tStream::synchronizeConverter(const tInternalStreamChannel& source, tStatus2& status) {
  tPXIe_8676ConverterControl converter(analogInterface_);
  if (source.synchronize == 0) return converter.selectSource(kNoConverter, status);

  converter.selectSource(source.kind, status);
  converter.enableA(1, status);
  converter.enableB(1, status);
  pollUntil(kConverterPoll, status, [&] { return !converter.isBusy(status); });
  pollUntil(kConverterPoll, status, [&] { return converter.isReady(status); });
  converter.startB(1, status);
  pollUntil(kConverterPoll, status, [&] { return !converter.isReady(status); });
}

}  // namespace nQelPellam100
