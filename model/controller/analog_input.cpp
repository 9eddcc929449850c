#include "model/controller/analog_input.h"

#include <vector>

namespace model {
namespace {

constexpr u32 kEngine = 0x270;
constexpr u32 kTimer = kEngine + 0x40;

// Commands.
constexpr u32 kConvert = bit(0) | bit(18);
constexpr u32 kArm = bit(6) | bit(8);
constexpr u32 kArmOwnClock = bit(10);
constexpr u32 kStop = bit(13);
constexpr u32 kStart = bit(16);

constexpr u32 kArmed = bit(16);
constexpr u32 kBeginReset = bit(0);

// Mode bits.
constexpr u32 kUsesReferenceTrigger = bit(13);
constexpr u32 kFinite = bit(16);
constexpr u32 kEndless = bit(17);

// Interrupt sources.
constexpr u32 kWaitCountWrapped = bit(7);
constexpr u32 kScanOverrunSource = bit(8);
constexpr u32 kCountDone = bit(9);
constexpr u32 kReferenceTriggered = bit(11);
constexpr u32 kSampleClocked = bit(12);
constexpr u32 kPointConverted = bit(13);
constexpr u32 kConversionOverrunSource = bit(14);

constexpr u32 kStatusPushChannel = 0;

}  // namespace

tAnalogInput::tAnalogInput(tBoard& board, tEndpoint& endpoint, tInterruptSources& interrupts)
    : tDevice(board, endpoint.base()), endpoint_(endpoint), interrupts_(interrupts) {
  onRead<u16>(kEngine + 0x08, [this] { return static_cast<u16>(popEngineFifo()); });
  onRead<u32>(kEngine + 0x08, [this] { return popEngineFifo(); });

  onWrite<u32>(kTimer + 0x00, [this](u32 value) { command(value); });
  onRead<u32>(kTimer + 0x00, [this] { return (isArmed() ? kArmed : 0) | errors_; });
  writable(kTimer + 0x04, mode_);
  onRead<u32>(kTimer + 0x04, [this] { return u32{state_} << 2; });
  writable(kTimer + 0x0C, delay_);
  readable(kTimer + 0x0C, remaining_);
  writable(kTimer + 0x10, period_);
  writable(kTimer + 0x14, totalCount_);
  writable(kTimer + 0x18, pretriggerCount_);
  readable(kTimer + 0x18, waitCount);
  writable(kTimer + 0x34, options_);
  onWrite<u16>(kTimer + 0x38, [this](u16 value) {
    if (value & kBeginReset) command(kStop);
  });
}

void tAnalogInput::command(u32 value) {
  if ((value & kArm) == kArm) arm((value & kArmOwnClock) != 0);
  if (value & kStart) startTrigger();
  if ((value & kConvert) && isArmed()) convert();
  if (value & kStop) {
    state_ = kIdle;
    clock_.stop();
  }
}

void tAnalogInput::arm(bool ownClock) {
  clock_.stop();
  ownClock_ = ownClock;
  state_ = kWaitingForStart;
  errors_ = 0;
  waitCount = 0;
  remaining_ = mode_ & kEndless ? ~0u : mode_ & kUsesReferenceTrigger ? pretriggerCount_ : totalCount_;
}

void tAnalogInput::startTrigger() {
  const auto lock = board().lock();
  if (state_ != kWaitingForStart) return;
  state_ = mode_ & kUsesReferenceTrigger ? kPretrigger : kCounting;
  if (ownClock_) scheduleClock(delay_);
}

void tAnalogInput::referenceTrigger() {
  const auto lock = board().lock();
  if (state_ != kWaitingForReference) return;
  state_ = kCounting;
  remaining_ = totalCount_;
  interrupts_.raise(kReferenceTriggered);
}

// The period is loaded anew for each sample, so the driver can change it during a run.
void tAnalogInput::scheduleClock(u32 ticksLessOne) {
  clock_.once(kTick * (i64{ticksLessOne} + 1), [this] {
    sampleClock();
    if (isRunning()) scheduleClock(period_);
  });
}

void tAnalogInput::sampleClock() {
  const auto lock = board().lock();
  if (!isRunning()) return;
  convert();
  interrupts_.raise(kSampleClocked);
  count();
}

void tAnalogInput::convert() {
  if (!source_.convertPoint || !source_.convertPoint()) return;
  if (source_.circuit != nullptr && source_.circuit->isStreaming()) {
    std::vector<u32> values;
    while (const std::optional<u32> value = source_.pop()) values.push_back(*value);
    const u32 statusWord = source_.circuit->deliver(values);
    if (field(options_, 7, 6) != 0) endpoint_.push(kStatusPushChannel, statusWord);
  }
  interrupts_.raise(kPointConverted);
}

void tAnalogInput::count() {
  const bool ranOut = remaining_-- == 0;
  if (state_ == kWaitingForReference) {
    if (++waitCount == 0) interrupts_.raise(kWaitCountWrapped);
  } else if (ranOut && state_ == kPretrigger) {
    state_ = kWaitingForReference;
  } else if (ranOut) {
    interrupts_.raise(kCountDone);
    if (mode_ & kEndless) return;
    remaining_ = totalCount_;
    if (mode_ & kFinite) state_ = kDone;
  }
}

void tAnalogInput::fail(u32 errors) {
  const auto lock = board().lock();
  errors_ |= errors;
  if (errors & kConversionOverrun) interrupts_.raise(kConversionOverrunSource);
  if (errors & kScanOverrun) interrupts_.raise(kScanOverrunSource);
}

u32 tAnalogInput::popEngineFifo() {
  if (engineFifo.empty()) return 0;
  const u32 value = engineFifo.front();
  engineFifo.pop_front();
  return value;
}

}  // namespace model
