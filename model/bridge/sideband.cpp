/*
 * Gives access to a map of registers through one command and one data register. A write takes
 * effect at once with the data register's present value, so the data must be written first; a read
 * delivers its value and done bit after the transfer time. The same class answers the ready
 * handshake and the lock status.
 */
#include "model/bridge/sideband.h"

namespace model {
namespace {

constexpr u32 kWrite = bit(0);
constexpr u32 kRead = bit(1);
constexpr u32 kReadDone = bit(2);

constexpr u32 kReady = bit(0);
constexpr u32 kAcknowledge = bit(1);

// Device register 0 shows these flags once it has been told to run.
constexpr u32 kRun = 0x106;
constexpr u32 kRunningFlags = 0xF0;
constexpr u32 kLocked = 0x1F6;

constexpr tTime kTransferTime = 2us;

}  // namespace

tSideband::tSideband(tBoard& board) : tDevice(board) {
  onWrite<u32>(0x688, [this](u32 value) { command(value); });
  readable(0x688, command_);
  storage(0x68C, data_);
  onRead<u32>(0x694, [this] { return emptyCommands_ >= 2 && !neverLocks ? kLocked : 0; });
  onWrite<u32>(0x740, [this](u32 value) {
    if (value & kAcknowledge) recovering_.once(kTransferTime, [] {});
  });
  onRead<u32>(0x740, [this] { return neverReady || recovering_.isRunning() ? 0 : kReady; });
}

void tSideband::command(u32 value) {
  // Command 0x202 reads place 0x200; on completion the command register shows 0x206.
  const u32 place = field(value, 31, 8) << 8;
  command_ = value;
  // Two commands in a row without read or write make 0x694 report the lock; a read or write starts
  // the count again.
  emptyCommands_ = value & (kWrite | kRead) ? 0 : emptyCommands_ + 1;
  if (value & kWrite) registers_[place] = data_;
  if ((value & kRead) && !readsNeverComplete) {
    reading_.once(kTransferTime, [this, place] {
      data_ = load(place);
      command_ |= kReadDone;
    });
  }
}

u32 tSideband::load(u32 place) {
  if (const auto stuck = stuckRegisters.find(place); stuck != stuckRegisters.end()) return stuck->second;
  const u32 value = registers_[place];
  return place == deviceRegister(0) && value == kRun ? value | kRunningFlags : value;
}

}  // namespace model
