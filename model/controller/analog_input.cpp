/*
 * Connects the analog-input registers to the timer inherited from the base class and adds error
 * latching and a data FIFO. Command words arm, start, convert and stop the timer; errors reported
 * through `fail` stay in the status until the next arming.
 */
#include "model/controller/analog_input.h"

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

// Interrupt sources.
constexpr u32 kScanOverrunSource = bit(8);
constexpr u32 kSampleClocked = bit(12);
constexpr u32 kPointConverted = bit(13);
constexpr u32 kConversionOverrunSource = bit(14);

}  // namespace

tAnalogInput::tAnalogInput(tBoard& board, tEndpoint& endpoint, tInterruptSources& interrupts)
    : tInputTimer(board, endpoint.base(), endpoint,
                  {.sampleClockedSource = kSampleClocked,
                   .pointConvertedSource = kPointConverted,
                   .statusPushChannel = 0,
                   .afterCount = kCounting}),
      interrupts_(interrupts) {
  // Either width removes one whole entry, so a 16-bit read discards that entry's upper half.
  onRead<u16>(kEngine + 0x08, [this] { return static_cast<u16>(popEngineFifo()); });
  onRead<u32>(kEngine + 0x08, [this] { return popEngineFifo(); });

  onWrite<u32>(kTimer + 0x00, [this](u32 value) { command(value); });
  onRead<u32>(kTimer + 0x00, [this] { return (isArmed() ? kArmed : 0) | errors_; });
  writable(kTimer + 0x04, mode_);
  onRead<u32>(kTimer + 0x04, [this] { return u32{state()} << 2; });
  writable(kTimer + 0x0C, delay_);
  // Reads and writes of this offset reach different values: writes set the delay, reads show what
  // remains.
  readable(kTimer + 0x0C, remaining_);
  writable(kTimer + 0x10, period_);
  writable(kTimer + 0x14, totalCount_);
  writable(kTimer + 0x18, pretriggerCount_);
  readable(kTimer + 0x18, waitCount);
  writable(kTimer + 0x34, options_);
  onWrite<u16>(kTimer + 0x38, [this](u16 value) {
    // A reset strobe takes the same path as a stop command, so latched errors stay readable.
    if (value & kBeginReset) command(kStop);
  });
}

void tAnalogInput::command(u32 value) {
  // Arming needs both bits; one alone does nothing. It precedes the start and convert checks so
  // that one word can arm and trigger, while a stop in the same word comes last and wins.
  if ((value & kArm) == kArm) {
    errors_ = 0;
    arm((value & kArmOwnClock) != 0);
  }
  if (value & kStart) startTrigger();
  if ((value & kConvert) && isArmed()) convert();
  if (value & kStop) stop();
}

void tAnalogInput::fail(u32 errors) {
  const auto lock = board().lock();
  errors_ |= errors;
  // An overflow has no source here: it is latched without an interrupt.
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
