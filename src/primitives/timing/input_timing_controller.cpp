/*
 * Drives one input timer through a task's steps: commit turns the stored settings and signal
 * routes into a register configuration and installs the interrupt bindings, arm enables the
 * sources, and start gives the command or loads the counters. Disarm and uncommit undo this in
 * turn, and the companion FIFO adapter is taken along at each of these steps except start. The
 * bindings are the shared state: interrupts count and signal in them, while the waiting and
 * counting methods combine those counts with the timer's 32-bit registers. Settings and listeners
 * must be in place before commit, since the choice of installed bindings is made there.
 */
#include "primitives/timing/input_timing_controller.h"

#include "frame/rollback.h"
#include "primitives/timing/acquired_count.h"
#include "primitives/translators/input_translators.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/in_timer.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKRX9InputTimingControllerPrimitive";

using tController = tKRX9InputTimingControllerPrimitive;

constexpr u32 kWaitCountWrappedSource = 7;
constexpr u32 kCountDoneSource = 9;
constexpr u32 kReferenceTriggerSource = 11;
constexpr u32 kSampleClockSource = 12;
constexpr u32 kConversionOverrunSource = 14;

// The sample modes of the settings.
constexpr i32 kEndlessSamples = 1;
constexpr i32 kCountedSamples = 2;

/// A start trigger that is always there.
constexpr tTimingSignal kConstantStart = {.terminal = 31, .polarity = 1};

/// The timer's run state as the count functions number it.
i32 toEngineState(u32 runState) {
  // Run states 0 to 4 keep their number, 5 becomes 6, and both 6 and 7 become 7, so 5 is never
  // answered. The modulo keeps the index inside the table.
  constexpr i32 kStates[] = {0, 1, 2, 3, 4, 6, 7, 7};
  return kStates[runState % std::size(kStates)];
}

}  // namespace

tController::tKRX9InputTimingControllerPrimitive(tInTimerHandle& timer, tKRX9AITranslator& translator,
                                                 tInterruptSourceDispatcher& dispatcher, iFIFOAdapter& companion,
                                                 iPLLPrimitive* pll, tStatus2& status)
    : handle_(timer),
      translator_(translator),
      companion_(companion),
      runEvent_(status),
      triggerEvent_(status),
      waitCountWrapped_(dispatcher, kWaitCountWrappedSource),
      scanOverrun_(dispatcher, tKRX9AITranslator::kScanOverrunSource),
      countDone_(dispatcher, kCountDoneSource),
      referenceTrigger_(dispatcher, kReferenceTriggerSource),
      sampleClock_(dispatcher, kSampleClockSource),
      pointConverted_(dispatcher, tKRX9AITranslator::kPointConvertedSource),
      conversionOverrun_(dispatcher, kConversionOverrunSource),
      pll_(pll) {
  if (status.isFatal()) return;
  // This event belongs to the trigger for good. The bindings that use runEvent_ get it anew at
  // each commit, as it depends on the settings.
  referenceTrigger_.setEvent(&triggerEvent_);
  {
    // The inner block closes the bracket before the companion is given its settings.
    const tInTimerConfigurationBracket bracket(handle_, status);
    translator_.resetRegisterCaches(status);
    resetInTimer(handle_, status);
  }
  // The address stays good for the controller's lifetime, because setTimingSettings copies into
  // settings_ in place.
  companion_.attachSettings(&settings_.fifo, status);
}

// ---- Listeners

void tController::setSource9Listener(iInterruptListener* listener, tStatus2& status) {
  countDone_.setListener(listener, status);
}
void tController::clearSource9Listener(tStatus2& status) { countDone_.setListener(nullptr, status); }

void tController::setSource12Observer(iInterruptListener* observer, tStatus2& status) {
  sampleClock_.setListener(observer, status);
}
void tController::clearSource12Observer(tStatus2& status) { sampleClock_.setListener(nullptr, status); }
void tController::setSource12Action(iSchedulerAction* action, u32 parameter, tStatus2& status) {
  sampleClock_.setAction(action, parameter, status);
}

void tController::setAISource13Observer(iInterruptListener* observer, tStatus2& status) {
  pointConverted_.setListener(observer, status);
}
void tController::clearAISource13Observer(tStatus2& status) { pointConverted_.setListener(nullptr, status); }
void tController::setAISource13Action(iSchedulerAction* action, tStatus2& status) {
  // The parameter is taken from the settings at this moment, so they must be set before the
  // action. Later settings do not change it.
  pointConverted_.setAction(action, settings_.actionParameter, status);
}

void tController::setSource14Listener(iInterruptListener* listener, tStatus2& status) {
  conversionOverrun_.setListener(listener, status);
}
void tController::clearSource14Listener(tStatus2& status) { conversionOverrun_.setListener(nullptr, status); }

void tController::setAISource8Listener(iInterruptListener* listener, tStatus2& status) {
  scanOverrun_.setListener(listener, status);
}
void tController::clearAISource8Listener(tStatus2& status) { scanOverrun_.setListener(nullptr, status); }

// ---- Commit

void tController::setTimingSettings(const tInputTimingData& settings, tStatus2& status) {
  if (status.isNotFatal()) settings_ = settings;
}

void tController::commit(tStatus2& status) {
  if (status.isFatal()) return;
  // The sample clock takes the place of the convert clock as well. This alters the stored routes
  // themselves, and it must come before program, which then finds both clocks equal and leaves
  // separateClocks at 0.
  if (settings_.word17 != 0) {
    signals_.signalD = signals_.signalE;
    signals_.word10 = 0;
  }
  program(status);
  installBindings(status);
  // If program failed, installBindings has done nothing, but registers and companion may be partly
  // committed. The clean-up needs a status of its own, since uncommit returns at once on a fatal
  // one.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { uncommit(step); });
  aborted_ = false;
}

void tController::program(tStatus2& status) {
  const tInTimerConfigurationBracket bracket(handle_, status);
  // This must come first: it sets the mode to kEndless, which programTriggers may replace. A
  // software-timed task keeps it.
  programClocks(status);
  if (settings_.softwareTimed != 0) {
    programSoftwareStart(status);
  } else {
    programTriggers(status);
  }

  configuration_.dividerEnable = translateBoolean(settings_.word0, status);
  translateBoolean(settings_.word1, status);  // no register takes it
  configuration_.bit7 = translateBoolean(signals_.word15, status);
  configuration_.divisor = static_cast<u16>(settings_.word2);
  if (boardServices_ != nullptr) boardServices_->reg016.writeBit0(1, status);

  // The comparison covers terminal and polarity, so two clocks from the same terminal with
  // opposite polarity count as separate. Without scanning (word5 is 0) they never do.
  configuration_.separateClocks = settings_.word5 != 0 && signals_.signalE != signals_.signalD;
  configuration_.stageB.delay = settings_.word3;
  configuration_.stageB.period = settings_.word4;
  configuration_.stageA.delay = settings_.word11;
  configuration_.stageA.period = settings_.word12;
  programInTimerConfiguration(handle_, configuration_, status);
  translator_.setConversionOption(isInStateTwo(), status);
  companion_.commit(status);
}

void tController::programClocks(tStatus2& status) {
  // Terminal 0 means that the timer makes the clock itself. With only the convert clock its own, a
  // scanned task runs stage B alone. If word5 is 0, stage A runs instead, so that the sample
  // period paces the conversions. With both clocks its own, a scanned task runs both stages.
  const bool ownConvertClock = signals_.signalD.terminal == 0;
  const bool ownSampleClock = signals_.signalE.terminal == 0;
  const bool scanned = settings_.word5 != 0;

  configuration_.stageB.enabled = ownConvertClock && scanned;
  configuration_.stageBSource = translateBoolean(signals_.word10, status);
  translator_.setSignalD(signals_.signalD, status);

  configuration_.mode = tInTimerConfiguration::kEndless;
  configuration_.stageA.enabled = ownSampleClock || (ownConvertClock && !scanned);
  translator_.setSignalE(signals_.signalE, true, status);

  const u32 signalAOption = translateBoolean(settings_.word6, status);
  translator_.setSignalA(signals_.signalA, status);
  handle_.timer.reg008W.writeBit24(signalAOption, status);
  // The read makes sure that the write before it has reached the device.
  handle_.timer.readStatusRegister(status);
}

void tController::programSoftwareStart(tStatus2& status) {
  // The clock source goes into the configuration here and reaches the timer only with
  // startInTimer. The constant start trigger below leaves nothing to wait for, so points depend on
  // the commands that start gives.
  configuration_.clockSource = signals_.word10 == 0 ? translateInputSourceCode(signals_.clockSource, status) : 0;
  configuration_.clockPolarity = 0;
  translator_.setSignalB(kConstantStart, false, status);
}

void tController::programTriggers(tStatus2& status) {
  // Sample mode 2 with 100 pretrigger samples gives kReferenceTriggered, and with none it gives
  // kCounted. A mode other than 1 or 2 keeps the kEndless that programClocks has set.
  if (settings_.sampleMode == kEndlessSamples) {
    configuration_.mode = tInTimerConfiguration::kEndless;
  } else if (settings_.sampleMode == kCountedSamples && settings_.pretriggerCount != 0) {
    configuration_.mode = tInTimerConfiguration::kReferenceTriggered;
    translator_.setSignalC(signals_.signalC, true, status);
    configuration_.pretriggerCount = settings_.pretriggerCount;
    // Installing, enabling and quiescing all go by this flag, so it must hold from here until
    // uncommit has removed the bindings.
    referenceMode_ = true;
  } else if (settings_.sampleMode == kCountedSamples) {
    configuration_.mode = tInTimerConfiguration::kCounted;
    configuration_.continuous = settings_.continuous;
  }
  configuration_.totalCount = settings_.totalCount;
  configuration_.triggerOption = translateTriggerOption(settings_.word14, status);
  configuration_.clockSource = translateInputSourceCode(signals_.clockSource, status);
  configuration_.clockPolarity = translateBoolean(signals_.clockPolarity, status);
  translator_.setSignalB(signals_.signalB, true, status);
}

void tController::installBindings(tStatus2& status) {
  if (status.isFatal()) return;
  // Null is passed on purpose in the other case: it takes off an event that an earlier commit has
  // set.
  const tEvent* const runEvent = waitsForClockAfterTrigger() ? &runEvent_ : nullptr;
  countDone_.setEvent(runEvent);
  sampleClock_.setEvent(runEvent);
  // When nobody else wants the sample clock, it interrupts once: right after the trigger.
  const bool oneClock = waitsForClockAfterTrigger() && !sampleClock_.hasClient();
  // As the trigger's successor, the sample clock is not enabled by enableSources but follows the
  // trigger, so clocks before the trigger do not end the wait.
  referenceTrigger_.setSuccessor(oneClock ? &sampleClock_ : nullptr);
  sampleClock_.setOneShot(oneClock);

  // Installed even without a listener, because hasSource9Fired and readAcquiredCount use its
  // count.
  countDone_.install();
  if (referenceMode_) {
    referenceTrigger_.install();
    waitCountWrapped_.install();
  }
  if (sampleClock_.hasClient() || oneClock) sampleClock_.install();
  if (pointConverted_.hasClient()) {
    // Sources 13 and 8 go through the translator, which takes both faces of the binding, instead
    // of through install.
    translator_.setSource13Listeners(pointConverted_.getFirstFace(), pointConverted_.getSecondFace(), status);
  }
  if (conversionOverrun_.hasClient()) conversionOverrun_.install();
  if (scanOverrun_.hasClient()) {
    translator_.setSource8Listeners(scanOverrun_.getFirstFace(), scanOverrun_.getSecondFace(), status);
  }
}

void tController::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  // All of them, as a client may have left since the commit.
  translator_.clearSource8Listeners(status);
  conversionOverrun_.remove();
  translator_.clearSource13Listeners(status);
  sampleClock_.remove();
  referenceTrigger_.remove();
  waitCountWrapped_.remove();
  referenceMode_ = false;
  countDone_.remove();
  // The companion comes last here, as commit takes it before the listeners.
  companion_.uncommit(status);
}

// ---- Arm and start

void tController::arm(tStatus2& status) {
  if (status.isFatal()) return;
  // The timer is loaded after the FIFO and the interrupt sources are ready, so that a run which
  // begins at once finds them in place. When armsAtStart() holds, loading is left to start.
  companion_.arm(status);
  enableSources(status);
  if (!armsAtStart()) startInTimer(handle_, configuration_, status);
  pll_.setEnabled(settings_.externalReference != 0, status);
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { disarm(step); });
}

void tController::enableSources(tStatus2& status) {
  if (status.isFatal()) return;
  // The flag lets the source be enabled once per arm, and tells quiesceSources whether there is
  // anything to disable.
  if (!std::exchange(countDoneEnabled_, true)) countDone_.enable(status);
  if (sampleClock_.hasClient()) sampleClock_.enable(status);
  if (referenceMode_) {
    // The wait state must be cleared before the trigger source is enabled. Otherwise a trigger
    // that came early would be wiped out by the reset, and the wait would run into its timeout.
    waitTimeoutIsError_ = false;
    firstWaitDone_ = false;
    triggerEvent_.reset();
    runEvent_.reset();
    waitCountWrapped_.enable(status);
    referenceTrigger_.enable(status);
  }
  if (pointConverted_.hasClient()) {
    pointConverted_.restart();
    translator_.enableSource13(status);
  }
  if (conversionOverrun_.hasClient()) conversionOverrun_.enable(status);
  if (scanOverrun_.hasClient()) translator_.enableSource8(status);
}

void tController::start(tStatus2& status) {
  if (status.isFatal()) return;
  // With an external start trigger, this call only loads and arms the counters, and the trigger
  // begins the run. In the other cases arm has done that, and a single command is enough.
  if (armsAtStart()) return startInTimer(handle_, configuration_, status);

  auto& command = handle_.timer.reg000W;
  if (settings_.softwareTimed == 0) {
    command.writeDirectStart(1, status);
  } else if (settings_.word5 != 0) {
    command.writeDirectSample(1, status);
  } else {
    command.writeDirectConvert(1, status);
  }
  handle_.timer.readStatusRegister(status);
}

void tController::stop(tStatus2& status) {
  if (status.isFatal()) return;
  handle_.timer.reg000W.writeDirectStop(1, status);
  handle_.timer.readStatusRegister(status);
}

void tController::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  if (settings_.externalReference != 0) pll_.setEnabled(false, status);
  quiesceSources(status);
  // The companion is disarmed on a step status, so that an error from the sources does not keep it
  // armed.
  runMerged(status, [&](tStatus2& step) { companion_.disarm(step); });
}

void tController::quiesceSources(tStatus2& status) {
  if (status.isFatal()) return;
  // Each source is disabled before it is acknowledged, and the acknowledgement does not depend on
  // a client. An event latched by an unused source is thus not carried into the next arm either.
  if (scanOverrun_.hasClient()) translator_.disableSource8(status);
  translator_.acknowledgeSource8(status);
  conversionOverrun_.quiesce(conversionOverrun_.hasClient(), status);
  if (pointConverted_.hasClient()) translator_.disableSource13(status);
  translator_.acknowledgeSource13(status);
  // The second condition covers the one-shot case, where the trigger may have enabled this source
  // without any client.
  sampleClock_.quiesce(sampleClock_.hasClient() || waitsForClockAfterTrigger(), status);

  if (referenceMode_) {
    referenceTrigger_.disable(status);
    waitCountWrapped_.disable(status);
  }
  referenceTrigger_.acknowledge(status);
  waitCountWrapped_.acknowledge(status);
  // Reads and clears the flag in one step, so a second disarm finds nothing enabled and the next
  // arm enables the source again.
  countDone_.quiesce(std::exchange(countDoneEnabled_, false), status);
}

void tController::rearm(tStatus2& status) {
  stop(status);
  disarm(status);
  // The FIFO is emptied between disarm and arm, while it is not in use. The bindings stay
  // installed, and the caller must still call start.
  companion_.flushFifo(status);
  arm(status);
}

// ---- While it runs

bool tController::waitForAcquisitionStart(u32 timeoutMs, u64& count, tStatus2& status) {
  if (status.isFatal()) return false;
  // Only the first successful wait after an arm blocks. Later calls go straight to the count.
  if (!firstWaitDone_) {
    // With word14 set, the sample clock after the trigger or the end of the count ends the wait,
    // otherwise the trigger itself. The counts are looked at first, so an event that is already in
    // needs no waiting.
    const bool came = settings_.word14 != 0
                          ? hasSource9Fired() || runEvent_.wait(timeoutMs, status)
                          : referenceTrigger_.getCallCount() != 0 || triggerEvent_.wait(timeoutMs, status);
    if (!came) {
      if (waitTimeoutIsError_) setTStatus2(status, kFIFOOverflow, {kSource, __LINE__});
      return false;
    }
    firstWaitDone_ = true;
  }
  // Tested after the wait because abortWait wakes it by signalling, which looks like a trigger. It
  // stands outside the block above so that later calls fail too.
  if (aborted_) {
    setTStatus2(status, kOperationStopped, {kSource, __LINE__});
    return false;
  }
  const u64 waited = handle_.timer.reg018R.readRegister(status);
  // The wraps form the upper 32 bits, and must be widened before the shift. One wrap, a register
  // value of 5 and 100 pretrigger samples give 4294967296 + 5 + 100 = 4294967401.
  count = (u64{waitCountWrapped_.getCallCount()} << 32 | waited) + settings_.pretriggerCount;
  return true;
}

void tController::setWaitTimeoutIsError(bool isError, tStatus2& status) {
  if (status.isNotFatal()) waitTimeoutIsError_ = isError;
}

void tController::abortWait(tStatus2& status) {
  if (status.isFatal()) return;
  // Set before the signals, so that a woken waiter sees it. Both events are signalled, since the
  // settings decide which one is waited for.
  aborted_ = true;
  triggerEvent_.signal();
  runEvent_.signal();
}

u32 tController::setCountRegister(u32 period, tStatus2& status) {
  if (status.isFatal()) return 0;
  // The register takes the period less one: 1000 is written as 999. A period of 0 wraps to
  // 0xFFFFFFFF.
  handle_.timer.reg010W.writeRegister(period - 1, status);
  return handle_.timer.readStatusRegister(status);
}

void tController::checkErrors(tStatus2& status) {
  if (status.isFatal()) return;
  auto& errors = handle_.timer.reg000R;
  // One refresh serves all three tests, so they judge the same moment. The first match wins, and
  // an overflow hides the overruns.
  errors.refresh(status);
  if (errors.getOverflow()) {
    setTStatus2(status, kFIFOOverflow, {kSource, __LINE__});
  } else if (errors.getConversionOverrun()) {
    setTStatus2(status, getStatusBit11Error(), {kSource, __LINE__});
  } else if (errors.getScanOverrun()) {
    setTStatus2(status, getStatusBit15Error(), {kSource, __LINE__});
  }
}

u64 tController::readAcquiredCount(tStatus2& status) {
  if (status.isFatal()) return 0;
  tInTimer& timer = handle_.timer;
  tAcquisitionProgress progress;
  const auto readCounter = [&](tRegister& counter, const tSourceBinding& wrap) {
    // Both reads are passed as functions, so the helper can order and repeat them when a wrap
    // falls in between.
    return readExtendedCounter([&] { return static_cast<u32>(counter.readRegister(status)); },
                               [&] { return wrap.getCallCount(); });
  };
  const auto readCounters = [&] {
    progress.remaining = readCounter(timer.reg00CR, countDone_);
    progress.waiting = readCounter(timer.reg018R, waitCountWrapped_);
  };

  const u32 stateBefore = timer.reg004R.readBits4To2(status);
  readCounters();
  const u32 state = timer.reg004R.readBits4To2(status);
  // A change of state between the two reads means that the counters may belong to either side of
  // it. They are read once more, to go with the later state that is passed on.
  if (state != stateBefore) readCounters();

  // Wider than the member referenceMode_: this holds for a counted task without pretrigger samples
  // too.
  progress.referenceMode = settings_.sampleMode == kCountedSamples;
  progress.continuous = settings_.continuous != 0;
  progress.pretriggerCount = settings_.pretriggerCount;
  progress.totalCount = settings_.totalCount;
  progress.referenceEvents = referenceTrigger_.getCallCount();
  progress.state = toEngineState(state);
  return computeAcquiredCount(progress, status);
}

bool tController::isInStateTwo() const { return settings_.sampleMode == kCountedSamples && settings_.continuous == 0; }

void tController::startTimeout(tDuration timeout, tStatus2& status) {
  if (status.isNotFatal()) stopwatch_.restart(timeout, &status.word());
}

bool tController::isTimeoutPending(tStatus2& status) {
  // A stopwatch that is not running is not pending, so a first read has nothing to wait for.
  return stopwatch_.isRunning() && !stopwatch_.isExpired(&status.word());
}

void tController::setSignalOptionBit(bool set, tStatus2& status) { handle_.timer.reg004W.writeBit10(set, status); }

u32 tController::setSignalOptionFields(u32 a, u32 b, u32 c, u32 d, tStatus2& status) {
  if (status.isFatal()) return 0;
  auto& options = handle_.timer.reg034;
  // The first three fields are only set in the cached value. The last call writes the register, so
  // it must stay last, and all four change together.
  options.setBits7To6(translateInputTwoBitCode(a, status), status);
  options.setBits17To16(translateInputTwoBitCode(b, status), status);
  options.setBits13To12(translateInputTwoBitCode(c, status), status);
  options.writeBits11To10(translateInputTwoBitCode(d, status), status);
  return handle_.timer.readStatusRegister(status);
}

}  // namespace nQelPellam100
