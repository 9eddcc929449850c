/*
 * Generates DAC output from register writes, either directly or as a timed run. For a run the
 * driver fills the FIFO and channel sequence, loads the counters, arms and triggers. Each clock
 * update then takes a scan from the FIFO if so configured, may push a status word, raises an
 * interrupt and counts towards the end. Codes from both ways gather in one list that `takeCodes`
 * empties.
 */
#include "model/controller/analog_output.h"

#include <ostream>

namespace model {
namespace {

constexpr u32 kEngine = 0x400;
constexpr u32 kTimer = kEngine + 0x70;
constexpr u32 kDataRegisters = 16;

// Commands.
constexpr u32 kTrigger = bit(0);
constexpr u32 kUpdate = bit(16);
constexpr u32 kLoadIterations = bit(21);
constexpr u32 kLoadSamples = bit(23);
constexpr u32 kLoadInterval = bit(25);
constexpr u32 kArm = bit(22) | bit(24) | bit(26);
constexpr u32 kStop = bit(29);

// Status.
constexpr u32 kStarted = bit(0);
constexpr u32 kBusy = bit(10);
constexpr u32 kFifoEmpty = bit(28);
constexpr u32 kFifoHalfFull = bit(29);
constexpr u32 kFifoFull = bit(30);

// The control register. The meanings of bits 20, 29 and 30 are assumed.
constexpr u32 kPreload = bit(18);
constexpr u32 kEndless = bit(20);
constexpr u32 kFreeze = bit(26);
constexpr u32 kFromFifo = bit(29);
constexpr u32 kOutsideClock = bit(30);

// Strobes.
constexpr u32 kBeginReset = bit(0);
constexpr u32 kClearFifo = bit(3);

constexpr u32 kAcknowledgeMissedUpdate = bit(16);
constexpr u32 kAcknowledgeLate = bit(29);

// Interrupt sources.
constexpr u32 kGenerationDone = bit(10);
constexpr u32 kUpdated = bit(12) | bit(13);

constexpr u32 kStatusPushChannel = 1;
constexpr tTime kTransferTime = 1us;

}  // namespace

std::ostream& operator<<(std::ostream& out, const tDACCode& code) { return out << code.channel << ':' << code.code; }

tAnalogOutput::tAnalogOutput(tBoard& board, tEndpoint& endpoint, tInterruptSources& interrupts)
    : tDevice(board, endpoint.base()), endpoint_(endpoint), interrupts_(interrupts) {
  for (u32 channel = 0; channel < kDataRegisters; ++channel) {
    onWrite<u32>(kEngine + 4 * channel, [this, channel](u32 value) {
      // Direct writes bypass the FIFO and the timer. The value is cut to 16 signed bits, so 0xFFFF
      // arrives as -1.
      codes_.push_back({channel, static_cast<i16>(value)});
    });
  }
  onWrite<u32>(kEngine + 0x40, [this](u32 entry) { sequence_.push_back(field(entry, 3, 0)); });
  onWrite<u32>(kEngine + 0x44, [this](u32 value) {
    if (value & bit(0)) sequence_.clear();
  });
  for (u32 channel = 0; channel < controls_.size(); ++channel) writable(kEngine + 0x4C + channel, controls_[channel]);
  onWrite<u16>(kEngine + 0x58, [this](u16 code) {
    // A code written to a full FIFO is dropped without setting an error.
    if (!stuckFull && fifo_.size() < fifoDepth) fifo_.push_back(static_cast<i16>(code));
  });

  onWrite<u32>(kTimer + 0x00, [this](u32 value) { command(value); });
  onRead<u32>(kTimer + 0x00, [this] { return timerStatus(); });
  writable(kTimer + 0x04, delay_);
  writable(kTimer + 0x08, period_);
  writable(kTimer + 0x0C, firstCount_);
  // While the freeze bit is set, both count registers read from one snapshot, so their values
  // belong to the same instant.
  onRead<u32>(kTimer + 0x0C, [this] { return (control_ & kFreeze ? frozen_ : counters_).samples; });
  writable(kTimer + 0x10, repeatCount_);
  writable(kTimer + 0x14, iterations_);
  onRead<u32>(kTimer + 0x14, [this] { return (control_ & kFreeze ? frozen_ : counters_).iterations; });
  onWrite<u32>(kTimer + 0x20, [this](u32 value) { setControl(value); });
  writable(kTimer + 0x26, listControl_);
  onWrite<u32>(kTimer + 0x28, [this](u32 value) {
    // The output timer's interrupt enables and acknowledges in controller_interrupts.cpp use this
    // same offset.
    if (value & kAcknowledgeMissedUpdate) pushedErrors &= ~kWriteMissedUpdate;
    if (value & kAcknowledgeLate) pushedErrors &= ~kWriteLate;
  });
  writable(kTimer + 0x30, options_);
  onWrite<u16>(kTimer + 0x34, [this](u16 value) {
    if (value & kBeginReset) halt(kIdle);
    if (value & kClearFifo) fifo_.clear();
  });
}

std::vector<tDACCode> tAnalogOutput::takeCodes() {
  const auto lock = board().lock();
  // Leaves an empty list behind under the lock, so no code is returned twice.
  return std::exchange(codes_, {});
}

u32 tAnalogOutput::timerStatus() const {
  const size_t level = stuckFull ? fifoDepth : fifo_.size();
  // A finished run still shows as started, since only the idle state clears that flag. With depth
  // 8191, half full begins at 4096 codes.
  return errors | (state_ != kIdle ? kStarted : 0) | (stuckBusy || busy_.isRunning() ? kBusy : 0) |
         (level == 0 ? kFifoEmpty : 0) | (2 * level >= fifoDepth ? kFifoHalfFull : 0) |
         (level >= fifoDepth ? kFifoFull : 0);
}

void tAnalogOutput::command(u32 value) {
  // Loads come before arming and triggering, so one word can do all three; a trigger uses the
  // interval just loaded.
  if (value & kLoadInterval) counters_.interval = delay_;
  if (value & kLoadSamples) counters_.samples = firstCount_;
  if (value & kLoadIterations) counters_.iterations = iterations_;
  if ((value & kArm) == kArm) {
    // Halting first cancels a clock still pending from an earlier run, which would otherwise tick
    // in the new one.
    halt(kWaitingForStart);
    errors = 0;
  }
  if (value & kTrigger) startTrigger();
  if (value & kUpdate) {
    // A strobe that comes while the DACs are busy is lost.
    if (timerStatus() & kBusy) {
      errors |= kOverrun;
    } else {
      ++softwareUpdates;
      busy_.once(kTransferTime, [] {});
    }
  }
  if (value & kStop) halt(kIdle);
}

void tAnalogOutput::setControl(u32 value) {
  // Compares with the old control value, so it must run before that is replaced. Writing the
  // freeze bit again while it is set keeps the first snapshot.
  if (value & ~control_ & kFreeze) frozen_ = counters_;
  // A preload keeps the DACs busy, so a software update strobed during that time counts as an
  // overrun.
  if (value & kPreload) busy_.once(kTransferTime, [] {});
  control_ = value;
}

void tAnalogOutput::halt(tState state) {
  state_ = state;
  clock_.stop();
}

void tAnalogOutput::startTrigger() {
  const auto lock = board().lock();
  if (state_ != kWaitingForStart) return;
  state_ = kRunning;
  // With an outside clock the run is started, but advances only through calls of `updateClock`.
  if (!(control_ & kOutsideClock)) scheduleClock(counters_.interval);
}

// The period is loaded anew for each update, so the driver can change it during a run.
void tAnalogOutput::scheduleClock(u32 ticksLessOne) {
  // Registers hold ticks less one: 999 gives 1000 ticks, or 10 us. Widening to 64 bits keeps
  // 0xFFFFFFFF from wrapping to zero.
  clock_.once(kTick * (i64{ticksLessOne} + 1), [this] {
    updateClock();
    // The update may have ended the run, so the state is checked again before the next tick is
    // set.
    if (state_ == kRunning) scheduleClock(period_);
  });
}

void tAnalogOutput::updateClock() {
  const auto lock = board().lock();
  if (state_ != kRunning) return;
  if ((control_ & kFromFifo) && !drainScan()) {
    errors |= kUnderflow;
    // An underflow ends the run before the status push, the interrupts and the count.
    return halt(kDone);
  }
  if (field(options_, 5, 4) != 0) endpoint_.push(kStatusPushChannel, pushedErrors);
  interrupts_.raise(kUpdated);
  count();
}

bool tAnalogOutput::drainScan() {
  // A list control of 0x0300 means four entries. Both lengths are checked before anything is
  // taken, so a failed scan leaves the FIFO untouched, and each scan starts again at the
  // sequence's first entry.
  const size_t length = field(listControl_, 15, 8) + 1;
  if (sequence_.size() < length || fifo_.size() < length) return false;
  for (size_t entry = 0; entry < length; ++entry) {
    codes_.push_back({sequence_[entry], fifo_.front()});
    fifo_.pop_front();
  }
  return true;
}

void tAnalogOutput::count() {
  // A count of n lasts n + 1 updates. First count 9, repeat count 4 and 2 iterations give 10 + 5 +
  // 5 = 20 updates.
  if (counters_.samples-- != 0) return;
  if (counters_.iterations == 0 && !(control_ & kEndless)) {
    interrupts_.raise(kGenerationDone);
    return halt(kDone);
  }
  // In endless mode this may wrap from 0 to 0xFFFFFFFF, which does not end the run.
  --counters_.iterations;
  counters_.samples = repeatCount_;
}

}  // namespace model
