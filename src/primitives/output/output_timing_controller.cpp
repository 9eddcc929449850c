/*
 * Takes an output timer through the steps of a task: commit programs it from the stored settings
 * and signals, arm loads its counters, start prepares the outputs and sets it running, and stop
 * freezes the count. The FIFO object reads the same settings record through a pointer, so both
 * work from one copy. The programming in commit and the final flush in uncommit run inside a
 * configuration bracket, while the timer ignores its inputs. The generated count comes from the
 * hardware between arm and stop and from a stored value afterwards, with the done source telling
 * whether the run reached its end.
 */
#include "primitives/output/output_timing_controller.h"

#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/translators/input_translators.h"
#include "primitives/translators/output_translators.h"
#include "regmaps/controller/bus_interface.h"
#include "regmaps/controller/out_timer.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKRX9OutputTimingControllerPrimitive";

using tController = tKRX9OutputTimingControllerPrimitive;

constexpr tTranslationRun kStartModes[] = {{0, 2, 0}};
constexpr tTranslator translateStartMode = {kStartModes, 0, {kSource, __LINE__}};
constexpr tTranslationRun kUpdateSources[] = {{0, 0}, {1, 1}, {2, 1}};
constexpr tTranslator translateUpdateSource = {kUpdateSources, 0, {kSource, __LINE__}};

/// The select code of the timer's own timebase.
constexpr u32 kOwnTimebase = 28;

// The bus interface's commands for the output engine.
constexpr u32 kEngineOn = 1u << 1;
constexpr u32 kEngineOff = 1u << 17;

}  // namespace

tController::tKRX9OutputTimingControllerPrimitive(tOutTimerHandle& timer, tKRX9AOTranslator& translator,
                                                  tKRX9OutputFIFOPrimitive& fifo,
                                                  tInterruptSourceDispatcher& dispatcher, tBusInterface& busInterface,
                                                  iPLLPrimitive* pll, tStatus2& status)
    : handle_(timer),
      timer_(timer.timer),
      translator_(translator),
      fifo_(fifo),
      busInterface_(busInterface),
      done_(dispatcher, kGenerationDoneSource),
      update_(dispatcher, kUpdateSource),
      pll_(pll) {
  if (status.isFatal()) return;
  update_.countWith(kFIFOSource);
  // The FIFO keeps this pointer, so the controller must stay at its address for as long as the
  // FIFO's program operations are used.
  fifo_.attachSettings(&settings_);

  // The bracket lasts to the end of the constructor and so covers both resets.
  const tOutTimerConfigurationBracket bracket(handle_, status);
  translator_.resetRegisterCaches(status);
  resetOutTimer(timer_, status);
}

// ---- Listeners

void tController::tTrackedSource::enableOnce(tStatus2& status) {
  // The exchange lets one of two racing callers through; the other returns at once.
  if (status.isFatal() || enabled_.exchange(true)) return;
  enable(status);
  // Gives the claim back, so that a later call can try again.
  if (status.isFatal()) enabled_ = false;
}

void tController::tTrackedSource::quiesce(tStatus2& status) {
  // The base learns whether the source had been enabled, and the cleared flag lets the next run
  // enable it anew.
  if (status.isNotFatal()) tSourceBinding::quiesce(enabled_.exchange(false), status);
}

void tController::claim(iInterruptListener*& place, iInterruptListener* holder, tStatus2& status) {
  // A place takes one holder at a time: a second holder, or a null one, is kBadState and leaves
  // the place as it was.
  if (place != nullptr || holder == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isNotFatal()) place = holder;
}

void tController::vacate(iInterruptListener*& place, const tStatus2& status) {
  if (status.isNotFatal()) place = nullptr;
}

void tController::setSource12Observer(iInterruptListener* observer, tStatus2& status) {
  update_.setListener(observer, status);
  update_.followClients();
}

void tController::setSchedulerAction(iSchedulerAction* action, tStatus2& status) {
  if (status.isFatal()) return;
  hasAction_ = action != nullptr;
  update_.setAction(action, 0, status);
  update_.followClients();
  // A null action reaches the FIFO in both modes, so an action handed over earlier is withdrawn
  // even if the settings have changed since. Another action is passed on when runsFromFIFO is
  // false.
  if (!hasAction_ || !runsFromFIFO()) fifo_.setSchedulerAction(action, status);
}

u32 tController::acknowledgeSource12(tStatus2& status) {
  if (status.isFatal()) return 0;
  timer_.writeReg0x28(kAcknowledgeSource12, status);
  return timer_.readStatusRegister(status);
}

// ---- Commit

void tController::setTimingSettings(const tOutputTimingData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  // A list that once lost an allocation stays marked, and must not fail the device's later tasks.
  if (settings_.words.hasFailed()) tSequence<u32>().swap(settings_.words);
  settings_ = settings;
  reportFailure(settings_.words, status, {kSource, __LINE__});
}

void tController::setTimingSignals(const tOutputTimingSignals& signals, tStatus2& status) {
  if (status.isNotFatal()) signals_ = signals;
}

void tController::commit(tStatus2& status) {
  if (status.isFatal()) return;
  program(status);
  // uncommit does nothing under a fatal status, so it is given one of its own. The bracket of
  // program has closed by now, and uncommit opens another.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { uncommit(step); });
}

void tController::program(tStatus2& status) {
  const tOutTimerConfigurationBracket bracket(handle_, status);
  translator_.setSignal0(signals_.signal0, status);
  translator_.setSignal1(signals_.signal1, settings_.word5, status);
  programOutTimerReg020Select(timer_, translateStartMode(settings_.startMode, status), status);
  programClock(status);

  loadOutTimerReg014(timer_, settings_.iterations, status);
  if (status.isFatal()) return;
  done_.install();
  loadOutTimerReg00CAnd010(timer_, settings_.firstCount, settings_.repeatCount, status);

  fifo_.programFIFOMode(status);
  fifo_.programDataLength(status);
  // The first arm after this finds the FIFO primed and does not empty it again; disarm clears the
  // flag, so a later arm does.
  fifo_.primeOnce(status);
  if (status.isFatal()) return;

  timer_.reg020.writeBit30(signals_.signal3.terminal != 0, status);
  timer_.readStatusRegister(status);
  translator_.setSignal3(signals_.signal3, status);
}

void tController::programClock(tStatus2& status) {
  // The mode is needed twice, for the source selection and as the fourth of the enables.
  const u32 mode = translateUpdateSource(settings_.updateSource, status);
  const u32 polarity = translateBoolean(signals_.signal2.polarity, status);
  programOutTimerReg01CSource(timer_, translateOutputSignal(signals_.signal2.terminal, status), polarity, mode, status);

  const u32 a = translateBoolean(settings_.word13, status);
  const u32 b = translateBoolean(settings_.word12, status);
  const u32 c = translateBoolean(settings_.word11, status);
  programOutTimerEnables(timer_, a, b, c, mode, settings_.word8 == 1, status);
}

void tController::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  fifo_.clearPrimed();
  translator_.setSignal0Enable(0, status);
  timer_.reg01C.writeBits26To22(kOwnTimebase, status);
  timer_.readStatusRegister(status);
  translator_.clearSignal3(status);
  done_.remove();
  translator_.clearSignal1(status);

  // Opened this late because the bracket is meant for the flush, which sends the signal changes
  // collected above.
  const tOutTimerConfigurationBracket bracket(handle_, status);
  translator_.flushSignals(status);
}

// ---- Arm and start

void tController::arm(tStatus2& status) {
  if (status.isFatal()) return;
  fifo_.primeOnce(status);
  loadOutTimerReg004And008(timer_, settings_.word10, settings_.updateDivisor, status);
  strobeOutTimerCommand23(timer_, status);
  commandOutTimer(timer_, kOutTimerLoadIterations, status);
  setOutputOption(false, status);

  // The end of the previous run is not this one's.
  done_.restart();
  generatedCount_ = 0;
  // Until stop clears this, getGeneratedCount goes to the hardware and not to the stored value.
  countIsStale_ = true;
  pll_.setEnabled(settings_.externalReference != 0, status);
}

void tController::start(tStatus2& status) {
  if (status.isFatal()) return;
  if (runsFromFIFO()) preloadDACs(status);
  if (hasAction_) {
    enableSource12(status);
    fifo_.enableSource13(status);
  }
  // Enabled before the timer starts, so that the end of a very short run is not missed.
  done_.enableOnce(status);
  if (status.isFatal()) return;

  done_.restart();
  // startOutTimer arms the counters that these flags name, so they must be set before the call.
  handle_.firstRunFlag = handle_.secondRunFlag = handle_.thirdRunFlag = 1;
  startOutTimer(handle_, status);
  // With no terminal chosen for signal1, software has to give the start trigger, and it does so
  // after the counters are armed.
  if (signals_.signal1.terminal == 0) commandOutTimer(timer_, kOutTimerStartTrigger, status);
}

void tController::preloadDACs(tStatus2& status) {
  // The bit leaves the cache with the first write, so the second takes it back.
  timer_.reg020.writeBit18(1, status);
  timer_.reg020.flush(status, true);
  timer_.readStatusRegister(status);
  if (settings_.waitAfterPulse != 0) {
    // Source 13 is acknowledged after the wait, so that the acknowledgement also covers what the
    // preload raised in the meantime.
    waitUntilIdle(status);
    fifo_.acknowledgeSource13(status);
  }
  if (settings_.word15 == 0) fifo_.enableSource13(status);
}

void tController::waitUntilIdle(tStatus2& status) {
  // Ends as soon as bit 10 reads 0; if that takes longer than a second, the outcome is
  // kOutputUnderflow.
  pollUntil({.limit = 1_s, .pause = kYield, .onTimeout = kOutputUnderflow}, status,
            [&] { return !timer_.reg000R.readBit10(status); });
}

void tController::stop(tStatus2& status) {
  if (status.isFatal()) return;
  timer_.writeReg0x00(kOutTimerStop, status);
  handle_.firstRunFlag = handle_.thirdRunFlag = 0;
  // Read before done_ is quiesced, because the calculation asks done_ whether the run has ended.
  generatedCount_ = readGeneratedCount(status);
  countIsStale_ = false;

  done_.quiesce(status);
  update_.quiesce(status);
  fifo_.disableSource13(status);
  fifo_.acknowledgeSource13(status);
}

void tController::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  if (settings_.externalReference != 0) pll_.setEnabled(false, status);
  setOutputOption(false, status);
  // Makes the next arm empty the FIFO of what this run left behind.
  fifo_.clearPrimed();
}

// ---- While it runs

void tController::waitIdleThenStrobe(tStatus2& status) {
  waitUntilIdle(status);  // assumed value: the same second as at the start
  // The lock is taken after the wait, so that it is not held for what may be a whole second.
  const tBusLock lock(timer_.getBus(), status);
  timer_.writeReg0x00(kOutTimerUpdate, status);
}

void tController::setOutputOption(bool set, tStatus2& status) {
  if (status.isFatal()) return;
  timer_.reg020.writeBit17(set, status);
  timer_.readStatusRegister(status);
}

void tController::setUpdateDivisor(u32 divisor, tStatus2& status) {
  if (status.isFatal()) return;
  // The register holds the divisor less one: 100 is written as 99. The divisor must therefore be
  // at least 1.
  timer_.reg008.writeRegister(divisor - 1, status);
  timer_.readStatusRegister(status);
  // Remembered because arm loads the divisor from the settings again.
  settings_.updateDivisor = divisor;
}

u64 tController::getGeneratedCount(tStatus2& status) {
  // Under an error the hardware is left alone and the last stored count is the answer.
  if (status.isNotFatal() && countIsStale_) generatedCount_ = readGeneratedCount(status);
  return generatedCount_;
}

u64 tController::readGeneratedCount(tStatus2& status) {
  const u32 first = settings_.firstCount;
  const u32 repeat = settings_.repeatCount;
  // A finished run needs no counters: 3 iterations with a first count of 5 and a repeat count of 4
  // make 2 * 4 + 5 = 13.
  if (done_.hasFired()) return u64{settings_.iterations - 1} * repeat + first;

  // The bit holds both counters still for reading.
  timer_.reg020.writeBit26(1, status);
  // The two values must belong to the same moment; otherwise the sample counter could pass into
  // the next iteration between the reads and be paired with the wrong one.
  const auto remainingSamples = static_cast<u32>(timer_.reg00CR.readRegister(status));
  const auto remainingIterations = static_cast<u32>(timer_.reg014R.readRegister(status));
  timer_.reg020.writeBit26(0, status);
  timer_.readStatusRegister(status);

  // These differences wrap as the counters do.
  const u32 iteration = settings_.iterations - remainingIterations;
  // With the numbers above, 2 iterations and 2 samples remaining mean iteration 1, and 5 - 2 - 1 =
  // 2 samples generated.
  if (iteration == 1) return first - remainingSamples - 1;
  // With 1 iteration and 1 sample remaining, this is iteration 2: 0 * 4 + (4 - 1 - 1) + 5 = 7, the
  // whole first iteration and two samples of the second.
  return u64{iteration - 2} * repeat + (repeat - remainingSamples - 1) + first;
}

u32 tController::setBusInterfaceAndCount(u32 count, tStatus2& status) {
  if (status.isFatal()) return 0;
  // This command is posted by its read before the timer's list length changes and its iterations
  // are armed.
  busInterface_.reg078.writeDirect(kEngineOff, status);
  busInterface_.readStatusRegister(status);
  // Written as the index of the last entry, so a count of 8 becomes 7, and the count must be at
  // least 1.
  timer_.reg026.writeLastListEntry(count - 1, status);
  timer_.readStatusRegister(status);
  timer_.writeReg0x00(kOutTimerArmIterations, status);
  return timer_.readStatusRegister(status);
}

u32 tController::stopWithBusInterface(tStatus2& status) {
  if (status.isFatal()) return 0;
  // The timer stops first; kEngineOn then follows as the counterpart of the kEngineOff that
  // setBusInterfaceAndCount sent.
  commandOutTimer(timer_, kOutTimerStop, status);
  busInterface_.reg078.writeDirect(kEngineOn, status);
  return busInterface_.readStatusRegister(status);
}

// Under an error the answer is false and the register is not read; the two tests below behave
// alike.
bool tController::isStatusBit21Set(tStatus2& status) { return status.isNotFatal() && timer_.reg000R.readBit21(status); }

bool tController::isStatusBit23Set(tStatus2& status) { return status.isNotFatal() && timer_.reg000R.readBit23(status); }

bool tController::isStatusBit25Set(tStatus2& status) { return status.isNotFatal() && timer_.reg000R.readBit25(status); }

}  // namespace nQelPellam100
