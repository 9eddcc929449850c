/*
 * Maps a register block onto the input timer that it derives from. Reset, clock selection and
 * commands each have a register of their own. A run needs the reset to have ended, then a load, an
 * arm and an enabled start, in that order. Clock selection runs beside this on its own timer and
 * shows its progress in the status read.
 */
#include "model/modules/scanning/gorsk_timing_engine.h"

namespace model {
namespace {

constexpr u32 kBlock = 0x100;
constexpr u32 kStatusWord = 2;

constexpr u32 kBeginReset = bit(31);
constexpr u32 kEndReset = bit(30);

// The clock's state.
constexpr u32 kSwitching = bit(4);
constexpr u32 kSwitched = bit(5);
constexpr u32 kReady = bit(31);

// Commands.
constexpr u32 kLoad = bit(5);
constexpr u32 kArm = bit(6);
constexpr u32 kStop = bit(13);
constexpr u32 kStart = bit(16);

constexpr u32 kBusy = bit(16);
constexpr u32 kRunning = bit(5);
constexpr u32 kStartEnabled = bit(29);

constexpr tInterruptCommandBits kInterruptBits[] = {
    {7, bit(9), bit(9), bit(30)},  {8, bit(10), bit(10), bit(21)}, {9, bit(0), bit(0), bit(24)},
    {10, bit(1), bit(1), bit(25)}, {11, bit(2), bit(2), bit(26)},  {12, bit(11), bit(11), bit(28)},
};

}  // namespace

tGorskTimingEngine::tGorskTimingEngine(tBoard& board, tEndpoint& endpoint)
    : tInputTimer(board, endpoint.base() + kBlock, endpoint,
                  {.sampleClockedSource = bit(8),
                   .pointConvertedSource = 0,
                   .statusPushChannel = 1,
                   .afterCount = kWaitingForStart}),
      interrupts(endpoint, kStatusWord, kInterruptBits) {
  onWrite<u32>(0x08, [this](u32 value) {
    // Beginning a reset stops the timer and bars arming until the end bit comes. A write with both
    // bits stops it and leaves the reset ended.
    if (value & kBeginReset) stop();
    if (value & (kBeginReset | kEndReset)) running_ = (value & kEndReset) != 0;
  });
  onRead<u32>(0x0C, [this] {
    return clock_ | (switching_.isRunning() ? kSwitching : 0) | (switched_ ? kSwitched : 0) | (running_ ? kReady : 0);
  });
  onWrite<u32>(0x10, [this](u32 value) { selectClock(value); });
  onWrite<u32>(0x38, [this](u32 value) { delay_ = period_ = value; });
  onWrite<u32>(0x50, [this](u32 value) { command(value); });
  onRead<u32>(0x50, [this] { return state() | (isArmed() ? kBusy : 0); });
  writable(0x54, mode_);
  writable(0x58, triggerSelect_);
  readable(0x5C, remaining_);
  writable(0x64, totalCount_);
  writable(0x68, pretriggerCount_);
  // The offset is shared: a write sets the pretrigger count, a read gives the wait count.
  readable(0x68, waitCount);
  onWrite<u32>(0x6C, [this](u32 value) { interrupts.writeEnableAndAcknowledge(value); });
  onWrite<u32>(0x70, [this](u32 value) { interrupts.writeDisable(value); });
  writable(0x84, signalOptions_);
  onRead<u32>(0x90, [this] { return running_ ? kRunning : 0; });
}

void tGorskTimingEngine::command(u32 value) {
  // Load, arm and start can share one write, 0x10060, because they are handled in that order. A
  // stop in the same write comes last and wins.
  if (value & kLoad) loaded_ = true;
  // The arm uses up the load even during a reset, when it has no other effect, so the driver must
  // load again afterwards.
  if ((value & kArm) && std::exchange(loaded_, false) && running_) arm(true);
  if ((value & kStart) && (triggerSelect_ & kStartEnabled)) startTrigger();
  if (value & kStop) stop();
}

void tGorskTimingEngine::selectClock(u32 value) {
  // Zero in the two low bits changes nothing, not even a switch in progress.
  if (field(value, 1, 0) == 0) return;
  switched_ = false;
  // The old selection stays readable for these 100 us. A value of 1 then gives clock 0, and 2 or 3
  // gives clock 1.
  switching_.once(100us, [this, value] {
    clock_ = field(value, 1, 1);
    switched_ = true;
  });
}

}  // namespace model
