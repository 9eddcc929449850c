/*
 * Turns register writes into channel lists and a running state, and converts one numbered point
 * for each successful convertPoint call. A start command takes effect 20us later through a timer,
 * and the state register shows busy until then. Overrun and FIFO errors are read back from the
 * pending interrupts, so acknowledging those also clears them from the state.
 */
#include "model/modules/eskarel/acquisition_engine.h"

#include <algorithm>

namespace model {
namespace {

constexpr u32 kCommandAndState = 0x00;
constexpr u32 kFirstList = 0x38;

constexpr u32 kStart = bit(0);
constexpr u32 kBeginLists = bit(1);
constexpr u32 kDisarm = bit(2);

constexpr u32 kBusy = bit(0);
constexpr u32 kOverrunSeen = bit(1);
constexpr u32 kFifoErrorSeen = bit(3);

constexpr u32 kLastEntry = bit(31);
constexpr size_t kMaxEntries = 8;

constexpr tInterruptCommandBits kInterruptBits[] = {
    {5, bit(16), bit(17), bit(3)},
    {6, bit(20), bit(21), bit(5)},
    {8, bit(18), bit(19), bit(4)},
};

}  // namespace

tEskarelEngine::tEskarelEngine(tBoard& board, u32 base, tEndpoint& endpoint, tTableFifo& fifo)
    : tDevice(board, base), interrupts(endpoint, 0, kInterruptBits), fifo_(fifo) {
  fifo.onOverflow = [this] { interrupts.raise(kFifoError); };
  onWrite<u32>(kCommandAndState, [this](u32 value) { command(value); });
  onRead<u32>(kCommandAndState, [this] { return state(); });
  for (u32 channel = 0; channel < kChannelCount; ++channel) {
    onWrite<u32>(kFirstList + 4 * channel, [this, channel](u32 entry) {
      // An entry with bit 31 closes the list, and later writes are dropped until kBeginLists
      // empties all lists. Entries past the eighth are dropped too, so eight entries without bit
      // 31 leave a list that cannot be finished.
      if (!hasFinishedList(channel) && lists[channel].size() < kMaxEntries) lists[channel].push_back(entry);
    });
  }
}

void tEskarelEngine::command(u32 value) {
  interrupts.writeDisable(value);
  interrupts.writeAcknowledge(value);
  interrupts.writeEnable(value);
  if (value & kBeginLists) lists = {};
  if (value & kStart) {
    point_ = 0;
    starting_.once(20us, [this] { running_ = true; });
  }
  // Handled after the start, so a word with both bits leaves the engine stopped: the timer just
  // started is cancelled.
  if (value & kDisarm) {
    starting_.stop();
    running_ = false;
  }
}

u32 tEskarelEngine::state() const {
  return (stuckBusy || starting_.isRunning() ? kBusy : 0) | (interrupts.pending() & kOverrun ? kOverrunSeen : 0) |
         (interrupts.pending() & kFifoError ? kFifoErrorSeen : 0);
}

bool tEskarelEngine::hasFinishedList(u32 channel) const {
  return channel < kChannelCount && !lists[channel].empty() && (lists[channel].back() & kLastEntry) != 0;
}

bool tEskarelEngine::convertPoint() {
  const bool listed = std::ranges::all_of(fifo_.channels(), [this](u32 channel) { return hasFinishedList(channel); });
  // A refused point returns before the increment, so the next attempt uses the same number.
  if (!running_ || !listed || !fifo_.convertPoint(point_)) return false;
  ++point_;
  interrupts.raise(kSample);
  return true;
}

}  // namespace model
