/*
 * Collects interrupt entries and status changes and hands them to the host in batches. Posting, a
 * status change or arming schedules a delivery, which needs an armed ring and a nonzero
 * configuration. A delivery writes entries and status block, disarms the ring and raises the line;
 * the driver's next arm command lowers it and lets waiting events through.
 */
#include "model/bridge/interrupt_ring.h"

#include <algorithm>
#include <utility>

namespace model {
namespace {

constexpr u32 kControl = 0x05C;
constexpr u32 kConfiguration = 0x3B4;
constexpr u32 kBufferAddress = 0x3B8;

constexpr u32 kEnable = bit(31);
constexpr u32 kDisable = bit(30);
constexpr u32 kEndOfService = bit(1);
constexpr u32 kArm = bit(0);
// A fixed source has the same bit in an entry and in the control register; the bit below it disables the source.
constexpr std::array kFixedSources{bit(9), bit(11)};

constexpr u32 kSourceEntry = bit(28);
constexpr u32 kMoreFollow = bit(30);

}  // namespace

tInterruptRing::tInterruptRing(tBoard& board) : tDevice(board) {
  onWrite<u32>(kControl, [this](u32 value) { control(value); });
  onRead<u32>(kControl, [this] { return (enabled_ ? kEnable : 0) | (awaitingService_ ? 0 : kArm); });
  storage(kConfiguration, configuration_);
  storage(kBufferAddress, bufferAddress_);
}

void tInterruptRing::postSourceEvent(u32 source, u32 events) { postEntry(kSourceEntry | events | source); }

void tInterruptRing::postFixedEvent(u32 which) {
  // An event of a disabled source is dropped, not kept for a later enable.
  if (fixedEnabled_.at(which)) postEntry(kFixedSources.at(which));
}

void tInterruptRing::postEntry(u32 entry) {
  const auto lock = board().lock();
  entries_.push_back(entry);
  deliverSoon();
}

void tInterruptRing::addContributor(std::function<void(tStatusBlock&)> contributor) {
  contributors_.push_back(std::move(contributor));
}

void tInterruptRing::statusChanged() {
  const auto lock = board().lock();
  statusChanged_ = true;
  deliverSoon();
}

void tInterruptRing::control(u32 value) {
  if (value & kEnable) enabled_ = true;
  if (value & kDisable) enabled_ = false;
  for (size_t which = 0; which < kFixedSources.size(); ++which) {
    if (value & kFixedSources[which]) fixedEnabled_[which] = true;
    // The shift binds tighter than the AND, so bits 8 and 10 disable. Disabling comes second and
    // wins when both bits are set.
    if (value & kFixedSources[which] >> 1) fixedEnabled_[which] = false;
  }
  if (value & kEndOfService) ++servicesEnded_;
  if (value & kArm) {
    armed_ = true;
    awaitingService_ = false;
    deliverSoon();
  }
  driveLine();
}

// Events of one instant share one delivery.
void tInterruptRing::deliverSoon() {
  if (armed_ && (statusChanged_ || !entries_.empty()) && !delivery_.isRunning()) {
    delivery_.once(0ns, [this] { deliver(); });
  }
}

void tInterruptRing::deliver() {
  // Without a configuration, entries and arming stay as they are, and a later event or arm command
  // tries again.
  if (!isRunning() || !armed_) return;

  tStatusBlock block{};
  for (const auto& contributor : contributors_) contributor(block);
  statusChanged_ = false;
  // With nothing to report the ring stays armed and the line does not change.
  if (entries_.empty() && block == tStatusBlock{}) return;

  const u32 capacity = field(configuration_, 15, 10);
  const size_t count = std::min<size_t>(entries_.size(), capacity);
  for (size_t index = 0; index < count; ++index) {
    // With capacity 4 and six entries waiting, the first three carry the flag, the fourth does
    // not, and two stay queued for the next arming.
    board().store<u32>(bufferAddress_ + 4 * index, entries_.front() | (index + 1 < count ? kMoreFollow : 0));
    entries_.pop_front();
  }
  const size_t blockSize = std::min<size_t>(field(configuration_, 9, 0), sizeof block);
  // The block follows the full entry area, however few entries were written: capacity 16 puts it
  // at offset 64.
  board().writeMemory(bufferAddress_ + 4 * capacity, block.data(), blockSize);

  armed_ = false;
  awaitingService_ = true;
  driveLine();
}

void tInterruptRing::driveLine() { board().setInterruptLine(enabled_ && awaitingService_); }

}  // namespace model
