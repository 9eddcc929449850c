/*
 * Samples a programmable list of sources into a FIFO at a fixed period. Register writes fill the
 * list, a flush empties the FIFO and arms the stream, and a start then runs the clock. Each tick
 * reads the list afresh and appends a value for each source, so list changes take effect during a
 * run.
 */
#include "model/modules/resampling/raw_stream.h"

#include <utility>

#include "model/core/sample.h"

namespace model {
namespace {

constexpr u32 kStart = bit(0);
constexpr u32 kStop = bit(1);

constexpr tInterruptCommandBits kInterruptBits[] = {
    {0, bit(16), bit(17), bit(18)},  // kOverflow
    {1, bit(20), bit(21), bit(22)},  // kDataAvailable
};

}  // namespace

tRawStream::tRawStream(tBoard& board, u32 base, tEndpoint& endpoint, u32 statusByteOffset, u32 listBits)
    : tDevice(board, base), interrupts(endpoint, statusByteOffset, kInterruptBits), fieldMask_(bit(listBits) - 1) {
  onWrite<u32>(0x00, [this](u32 entry) { list_[entry & fieldMask_] = entry >> 8 & fieldMask_; });
  writable(0x04, lastPosition_);
  storage(0x08, parameter_);
  onWrite<u32>(0x10, [this](u32 bits) { command(bits); });
  onRead<u32>(0x10, [this] { return isRunning() ? bit(0) : 0; });
  onWrite<u32>(0x14, [this](u32 value) {
    if ((value & bit(0)) == 0) return;
    values.clear();
    point_ = 0;
    // Arming comes only when the flush ends, and a start uses it up, so a second start needs
    // another flush.
    flush_.once(2us, [this] { armed_ = true; });
  });
  onRead<u32>(0x18, [this] { return flush_.isRunning() ? bit(0) : 0; });
}

std::vector<u32> tRawStream::sources() const {
  std::vector<u32> sources;
  for (u32 position = 0; position <= (lastPosition_ & fieldMask_); ++position) {
    if (!list_.contains(position)) return {};
    sources.push_back(list_.at(position));
  }
  return sources;
}

void tRawStream::command(u32 bits) {
  interrupts.writeDisable(bits);
  interrupts.writeEnableAndAcknowledge(bits);
  if ((bits & kStart) && std::exchange(armed_, false)) clock_.every(samplePeriod, [this] { sampleClock(); });
  if (bits & kStop) clock_.stop();
}

void tRawStream::sampleClock() {
  for (const u32 source : sources()) {
    // With four sources and a depth of 1023, point 255 fits three values and then overflows. The
    // return skips the increment, so the next clock tries point 255 again.
    if (values.size() == depth) return interrupts.raise(kOverflow);
    values.push_back(sampleValue(source, point_));
  }
  ++point_;
}

}  // namespace model
