/*
 * Copies a scan list on command and converts it point by point into the FIFO. Each command
 * completes 20 us after its write, on a timer of its own, and the list is copied only then. The
 * owner supplies the sample clock through convertPoint, which works on the copy, so entries
 * written during a run wait for the next command 1.
 */
#include "model/modules/scanning/channel_interface.h"

#include "model/core/sample.h"

namespace model {
namespace {

constexpr u32 kCommand = 0x220;
constexpr u32 kAcknowledge = 0x228;
constexpr u32 kEnable = 0x22C;
constexpr u32 kDisable = 0x230;
constexpr u32 kNotificationControl = 0x274;
constexpr u32 kScanCount = 0x800;
constexpr u32 kScanEntries = 0x804;

// Command bit n completes with status bit n + 3, which the interrupt registers address by bit n again.
constexpr u32 kCommands = 4;
// Command bit 1, a value of 2, gives 0x10, which is kCommandTwoDone; bits above the fourth command
// are dropped.
constexpr u32 completionsOf(u32 commands) { return field(commands, kCommands - 1, 0) << 3; }

constexpr tTime kCommandTime = 20us;

}  // namespace

tChannelInterface::tChannelInterface(tBoard& board, tEndpoint& endpoint, tScanFifo& fifo, u32 scanCapacity)
    : tDevice(board, endpoint.base()), interrupts(endpoint, 0), fifo_(fifo), entries_(scanCapacity) {
  for (u32 n = 0; n < kCommands; ++n) commandTimers_.emplace_back(schedule());
  onWrite<u32>(kCommand, [this](u32 value) { command(value); });
  onWrite<u32>(kAcknowledge, [this](u32 value) { interrupts.acknowledge(completionsOf(value)); });
  onWrite<u32>(kEnable, [this](u32 value) { interrupts.enable(completionsOf(value)); });
  onWrite<u32>(kDisable, [this](u32 value) { interrupts.disable(completionsOf(value)); });
  onWrite<u32>(kNotificationControl, [this](u32 value) {
    if (value & bit(0)) interrupts.acknowledge(kNotification);
    if (value & bit(16)) interrupts.enable(kNotification);
  });
  writable(kScanCount, scanCount_);
  // The registers refer to the elements, so the vector must keep the size it got in the
  // initializer list.
  for (u32 n = 0; n < scanCapacity; ++n) writable(kScanEntries + 4 * n, entries_[n]);
}

bool tChannelInterface::convertPoint() {
  const auto lock = board().lock();
  if (!running_) return false;
  for (const u32 channel : channels_) fifo_.push(sampleValue(channel, point_));
  ++point_;
  return true;
}

void tChannelInterface::command(u32 value) {
  for (u32 n = 0; n < kCommands; ++n) {
    const u32 completion = completionsOf(value & bit(n));
    if (completion == 0) continue;
    // Commands 1 and 2 both halt conversion at the write, not at their completion.
    running_ = running_ && (completion & (kCommandOneDone | kCommandTwoDone)) == 0;
    commandTimers_[n].once(kCommandTime, [this, completion] {
      if (completion == kCommandOneDone) load();
      // A command 1 still pending at the write may have started the converters since: with command
      // 1 written at 0 us and command 2 at 10 us, the load comes at 20 us and this halt at 30 us.
      if (completion == kCommandTwoDone) running_ = false;
      interrupts.raise(completion);
    });
  }
}

void tChannelInterface::load() {
  channels_.clear();
  // A scan count beyond the capacity is cut to it.
  for (u32 n = 0; n < scanCount_ && n < entries_.size(); ++n) channels_.push_back(field(entries_[n], 7, 0));
  point_ = 0;
  running_ = true;
}

}  // namespace model
