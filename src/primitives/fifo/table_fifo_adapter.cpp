/*
 * Holds the work common to the adapters with a channel table: copying the timing part, loading the
 * table, flushing with a wait, and reading samples. Derived classes supply the register accesses.
 * Settings must be stored before commit, because the mode check and the table loading use the
 * stored copy.
 */
#include "primitives/fifo/table_fifo_adapter.h"

#include "primitives/fifo/flush_wait.h"
#include "registers/register_bus.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "tTableFIFOAdapter";
}  // namespace
namespace {

// The state register.
constexpr u32 kFlushing = 1 << 0;
constexpr u32 kEmpty = 1 << 1;
constexpr u32 kStateBit2 = 1 << 2;

}  // namespace

// The state is read first, so a read that fails also reports empty and stops a caller from
// fetching samples.
bool tTableFIFOAdapter::isEmpty(tStatus2& status) { return (readState(status) & kEmpty) != 0 || status.isFatal(); }

bool tTableFIFOAdapter::readStatusBit2(tStatus2& status) { return (readState(status) & kStateBit2) != 0; }

void tTableFIFOAdapter::flushFifo(tStatus2& status) {
  strobeFlush(status);
  // The state is read anew on each pass until bit 0 falls.
  pollUntil(kFIFOFlushWait, status, [&] { return (readState(status) & kFlushing) == 0; });
}

u16 tTableFIFOAdapter::readData16(tStatus2& status) { return status.isFatal() ? 0 : dataPort_.read16(0, status); }

u32 tTableFIFOAdapter::readData32(tStatus2& status) { return status.isFatal() ? 0 : dataPort_.read32(0, status); }

void tTableFIFOAdapter::storeTiming(const tVibrexTimingPart& timing, const tStatus2& status) {
  if (status.isFatal()) return;
  // Fresh lists, so that one task's lost allocation does not fail the next task.
  tSequence<u32>(timing.firstChannels).swap(timing_.firstChannels);
  tSequence<u32>(timing.secondChannels).swap(timing_.secondChannels);
  timing_.mode = timing.mode;
  timing_.flag = timing.flag;
  timing_.fifo = timing.fifo;
  timing_.blocks = timing.blocks;
  timing_.sharedErrorMask = timing.sharedErrorMask;
}

bool tTableFIFOAdapter::requireInputMode(i32 code, const tOrigin& origin, tStatus2& status) const {
  if (timing_.mode != kInputTimingMode) setTStatus2(status, code, origin);
  // Also false for an earlier error, even when the mode is input.
  return status.isNotFatal();
}

void tTableFIFOAdapter::loadTable(tStatus2& status) {
  const tSequence<u32>& channels = timing_.firstChannels;
  reportFailure(channels, status, {kSource, __LINE__});
  // The register takes the last position, not the length: 4 channels write 3.
  writeLastPosition(static_cast<u32>(channels.size() - 1), status);
  // A list {2, 0} puts channel 2 at position 0 and channel 0 at position 1.
  for (u32 position = 0; position < channels.size(); ++position) writeTableEntry(position, channels[position], status);
}

}  // namespace nQelPellam100
