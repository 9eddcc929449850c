/*
 * Keeps a sample's channel order in a table and the converted values in a FIFO of limited depth.
 * The owner asks for a point, which pushes one value for each listed entry, and reads of the data
 * port pop them in the same order. A flush drops the values but leaves the table.
 */
#include "model/modules/resampling/table_fifo.h"

#include "model/core/sample.h"

namespace model {
namespace {

constexpr u32 kEntry = 0x00;
constexpr u32 kConfiguration = 0x04;
constexpr u32 kControl = 0x08;
constexpr u32 kState = 0x0C;

constexpr u32 kFlush = bit(0);
constexpr u32 kEmpty = bit(1);

}  // namespace

tTableFifo::tTableFifo(tBoard& board, u32 base, u32 dataPort, tEntryFormat format)
    : tDevice(board, base), fieldMask_(bit(format.fieldBits) - 1) {
  // In the 5-bit format, 0x43 puts entry 2 at position 3.
  onWrite<u32>(kEntry,
               [this, format](u32 value) { table_[value & fieldMask_] = value >> format.channelShift & fieldMask_; });
  writable(kConfiguration, configuration_);
  onWrite<u32>(kControl, [this](u32 value) {
    if ((value & kFlush) == 0) return;
    values_.clear();
    // The values are already gone; the timer has nothing to do but keep the flush bit readable for
    // 2 us.
    flush_.once(2us, [] {});
  });
  onRead<u32>(kState, [this] { return (stuckFlushing || flush_.isRunning() ? kFlush : 0) | (isEmpty() ? kEmpty : 0); });
  // A 16-bit read takes a whole value too and loses its upper half; an empty FIFO reads as 0.
  onRead<u16>(dataPort - base, [this] { return static_cast<u16>(pop().value_or(0)); });
  onRead<u32>(dataPort - base, [this] { return pop().value_or(0); });
}

std::vector<u32> tTableFifo::channels() const {
  std::vector<u32> channels;
  for (u32 position = 0; position <= (configuration_ & fieldMask_); ++position) {
    if (!table_[position]) return {};
    channels.push_back(*table_[position]);
  }
  return channels;
}

bool tTableFifo::convertPoint(u32 point) {
  const std::vector<u32> listed = channels();
  for (const u32 entry : listed) push(sampleValue(channelOf(entry), point));
  return !listed.empty();
}

void tTableFifo::push(u32 value) {
  if (values_.size() < depth) {
    values_.push_back(value);
  } else if (onOverflow) {
    onOverflow();
  }
}

std::optional<u32> tTableFifo::pop() {
  if (isEmpty()) return std::nullopt;
  const u32 value = values_.front();
  values_.pop_front();
  return value;
}

}  // namespace model
