/*
 * Resets, configures and starts the input timer through its cached registers and direct commands.
 * The normal order is resetInTimer, programInTimerConfiguration, startInTimer, and the last two
 * need the same configuration. Some settings stay in the cache after configuring and reach the
 * timer only when startInTimer runs, so the calls depend on each other.
 */
#include "primitives/timing/in_timer_sequences.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "regmaps/controller/in_timer.h"

namespace nQelPellam100 {
namespace {

// The commands that arm the counters go out in one write.
constexpr u32 kArmSampleCounters = 1u << 6 | 1u << 8;
constexpr u32 kArmStageA = 1u << 10;
constexpr u32 kArmStageB = 1u << 12;

constexpr u32 kAllSources = 0xFFFFFFFF;
// Goes into bits 6 to 4 of reg004W in the modes other than kEndless, which puts 0 there.
constexpr u32 kStageAReloadWhenCounted = 6;

// The counters take one less than the count, because 0 is a step too: 100 is loaded as 99. A count
// of 0 wraps to 0xFFFFFFFF, the full range.
void loadCount(tRegister& counter, u32 count, tStatus2& status) {
  counter.setRegister(count - 1, status);
  counter.flush(status);
}

void programInTimerStageA(tInTimer& timer, const tInTimerConfiguration& configuration, tStatus2& status) {
  // The flush matters even with stage A off: it sends the clock source and polarity that
  // programInTimerConfiguration left in the cache.
  if (!configuration.stageA.enabled) return timer.reg004W.flush(status);

  const bool endless = configuration.mode == tInTimerConfiguration::kEndless;
  // Bit 7 stays 0 while the delay is written and loaded, and becomes 1 once the period is in
  // reg010W. This write also sends the cached clock selection.
  timer.reg004W.setBit7(0, status).writeBits6To4(endless ? 0 : kStageAReloadWhenCounted, status);
  loadCount(timer.reg00CW, configuration.stageA.delay, status);
  timer.reg000W.writeDirectLoadStageA(1, status);
  loadCount(timer.reg010W, configuration.stageA.period, status);
  timer.reg004W.writeBit7(1, status);
}

// Follows the pattern of stage A, with bit 9 in the part of bit 7. A disabled stage needs no flush
// here, since stage A has already sent reg004W.
void programInTimerStageB(tInTimer& timer, const tInTimerConfiguration& configuration, tStatus2& status) {
  if (status.isFatal() || !configuration.stageB.enabled) return;

  timer.reg004W.setBit9(0, status).writeBit8(1, status);
  timer.reg008W.writeBit27(configuration.stageBSource, status);
  loadCount(timer.reg01C, configuration.stageB.delay, status);
  timer.reg000W.writeDirectLoadStageB(1, status);
  loadCount(timer.reg020, configuration.stageB.period, status);
  timer.reg004W.writeBit9(1, status);
  timer.readStatusRegister(status);
}

}  // namespace

// Counts itself as a user of the timer and opens programming; the destructor reverses both. It
// keeps the status by reference, so the status must outlive the bracket.
tInTimerConfigurationBracket::tInTimerConfigurationBracket(tInTimerHandle& handle, tStatus2& status)
    : handle_(handle), status_(status) {
  ++handle_.useCount;
  handle_.timer.reg038.writeDirectBeginProgramming(1, status_);
}

tInTimerConfigurationBracket::~tInTimerConfigurationBracket() {
  --handle_.useCount;
  handle_.timer.reg038.writeDirectEndProgramming(1, status_);
}

void resetInTimer(tInTimerHandle& handle, tStatus2& status) {
  if (status.isFatal()) return;
  tInTimer& timer = handle.timer;

  timer.reg038.writeDirectBeginReset(1, status);
  timer.reg004W.writeBit0(handle.mode, status);
  // These registers are zeroed in the cache, so the partial writes that follow a reset start from
  // 0.
  tRegister* const cleared[] = {&timer.reg008W, &timer.reg00CW, &timer.reg010W, &timer.reg014W,
                                &timer.reg018W, &timer.reg01C,  &timer.reg020,  &timer.reg024};
  for (tRegister* target : cleared) target->setRegister(0, status);
  timer.reg030.writeDirect(kAllSources, status);
  timer.reg038.writeDirectEndReset(1, status);
  timer.readStatusRegister(status);
}

void programInTimerConfiguration(tInTimerHandle& handle, const tInTimerConfiguration& configuration, tStatus2& status) {
  if (status.isFatal()) return;
  tInTimer& timer = handle.timer;

  timer.reg008W.setBit7(configuration.bit7, status);
  timer.reg004W.setBit12(configuration.dividerEnable, status);
  // A divisor of 1 needs no count; a divisor of 4 is loaded as 3.
  if (configuration.dividerEnable == 1 && configuration.divisor > 1) {
    loadCount(timer.reg024, configuration.divisor, status);
  }

  const bool triggered = configuration.mode == tInTimerConfiguration::kReferenceTriggered;
  timer.reg004W.setBit14(configuration.separateClocks, status)
      .setBit16(configuration.continuous == 0, status)
      .setBit17(configuration.mode == tInTimerConfiguration::kEndless, status)
      .setBit13(triggered, status)
      .setBit2(triggered, status)
      .setBit1(triggered, status);
  // The pretrigger count is in its register before the flush below sends the bits that turn the
  // reference trigger on.
  if (triggered) loadCount(timer.reg018W, configuration.pretriggerCount, status);
  timer.reg004W.flush(status);

  loadCount(timer.reg014W, configuration.totalCount, status);
  // The load command follows the total count, so that the counter takes the new value.
  timer.reg000W.writeDirectLoad(1, status);
  // Everything up to bit 30 is collected in the cache and goes out in one write.
  timer.reg008W.setBit18(configuration.bit18, status)
      .setBit17(configuration.bit17, status)
      .setBit19(configuration.bit19, status)
      .setBits21To20(configuration.triggerOption, status)
      .writeBit30(1, status);

  // Only cached here; stage A's part of startInTimer sends it.
  timer.reg004W.setBits26To22(configuration.clockSource, status).setBit20(configuration.clockPolarity, status);
  timer.readStatusRegister(status);
}

// Opens and closes programming itself, then prepares the divider and both stages before anything
// is armed.
void startInTimer(tInTimerHandle& handle, const tInTimerConfiguration& configuration, tStatus2& status) {
  if (status.isFatal()) return;
  tInTimer& timer = handle.timer;

  timer.reg038.writeDirectBeginProgramming(1, status);
  timer.reg038.writeDirectEndProgramming(1, status);
  if (configuration.divisor > 1) timer.reg000W.writeDirectLoadDivider(1, status);
  programInTimerStageA(timer, configuration, status);
  programInTimerStageB(timer, configuration, status);
  // Loads once more, so that the start does not depend on what the counter has done since it was
  // configured.
  timer.reg000W.writeDirectLoad(1, status);
  // A single write arms the counters together. With only stage A enabled the value is 0x540, with
  // both stages 0x1540.
  timer.writeReg0x00(kArmSampleCounters | (configuration.stageA.enabled ? kArmStageA : 0) |
                         (configuration.stageB.enabled ? kArmStageB : 0),
                     status);

  // Returns once the timer reports that it has started; after 1 s without that, the error is
  // kTimerResetTimeout.
  pollUntil({.limit = 1_s, .onTimeout = kTimerResetTimeout}, status, [&] { return timer.reg000R.readStarted(status); });
}

}  // namespace nQelPellam100
