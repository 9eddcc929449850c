/*
 * Takes one resampling engine through a task by way of its task manager registers, with the FIFO,
 * the interrupt controller, the channels and the PLL following in step. Commit takes a use of the
 * PLL, programs counts and triggers, loads them and, without an external sync terminal,
 * synchronizes the engine and starts a settle timer. Arm waits for that timer and refuses an
 * engine that is not ready; start gives the start command only when no trigger does. PLL faults
 * arrive separately and pass through two atomic members, the reporter and the armed flag.
 */
#include "primitives/engines/resampling_engine.h"

#include "frame/device_codes.h"
#include "frame/rollback.h"
#include "primitives/channels/resampling/channel_config.h"
#include "primitives/fifo/resampling_fifo_adapter.h"
#include "primitives/translators/engine_translators.h"
#include "regmaps/modules/resampling/task_manager.h"

namespace nQelPellam100 {
namespace {

using tEngine = tResamplingVibrexTimingEnginePrimitive;

constexpr char kSource[] = "tResamplingVibrexTimingEnginePrimitive";
constexpr char kDispatcherSource[] = "tResamplingVibrexTimingEngineInterruptDispatcher";

// The upper half of a command word acknowledges and the lower half enables. Source 4 gives enable
// 0x00100010, disable 0x10 and acknowledge 0x00100000, so enabling a source also clears an event
// left over from before.
constexpr tKRX9InterruptSource source(u32 number) {
  const u32 bit = 1u << number;
  return {.number = number, .enable = bit << 16 | bit, .disable = bit, .acknowledge = bit << 16};
}

constexpr tKRX9InterruptSource kSources[] = {source(8), source(6), source(5), source(4), source(7), source(13)};

constexpr tInterruptSourceTable kSourceTable = {.sources = kSources,
                                                .commandRegister = 0x2C,
                                                .disableRegister = 0x30,
                                                .enableOrigin = {kDispatcherSource, 81},
                                                .disableOrigin = {kDispatcherSource, 109},
                                                .acknowledgeOrigin = {kDispatcherSource, 143}};

// Each source number used here also has an entry in `kSources`; keep the two in step.
constexpr tTimingEngineTraits kTraits = {
    .sources = {.countExpired = 4, .sampleClock = 7, .overrun = 13, .referenceTrigger = 6, .waitCounterWrapped = 8},
    .waitStopped = {kSource, 294}};

constexpr i32 kOutputMode = 1;

/// The terminal code of a signal that only the driver gives.
constexpr u32 kNoTerminalCode = 12;
// Sets all three bits that `kReferenceTriggerBits` spans, 2 down to 0.
constexpr u32 kReferenceTriggerSwitches = 0x7;
constexpr tBits kReferenceTriggerBits(2, 0);

/// The engine's states in the numbers of the count arithmetic.
constexpr i32 translateState(i32 state) { return state <= 3 ? state : state == 4 ? 6 : 7; }

}  // namespace

tResamplingVibrexTimingEngineInterruptDispatcher::tResamplingVibrexTimingEngineInterruptDispatcher(
    tResampTEsTaskManagerRegMap& taskManager)
    : tInterruptSourceDispatcher(taskManager.getBus(), taskManager.getBase(), kSourceTable) {}

tEngine::tResamplingVibrexTimingEnginePrimitive(const tResamplingEngineParts& parts, tStatus2& status)
    : tBaseVibrexTimingEnginePrimitive(kTraits, parts.dispatcher, parts.fifo, status),
      parts_(parts),
      pllUse_(parts.pll) {}

void tEngine::setTimingSettings(const tVibrexTimingEngineData& settings, tStatus2& status) {
  tBaseVibrexTimingEnginePrimitive::setTimingSettings(settings, status);
  // Passes on the part from the stored copy and not from the argument, so this has to follow the
  // base call.
  parts_.fifo.setTimingSettings(timing().timingPart, status);
}

void tEngine::commit(tStatus2& status) {
  // Refused before the hardware is touched, so there is no PLL use to give back on this path.
  if (timing().tailBlock.mode == kOutputMode && timing().softwareTimed != 0) {
    setTStatus2(status, kTriggerNotSupportedInMode, {kSource, 73});
  }
  if (status.isFatal()) return;
  programTiming(status);
  programTrigger(status);
  releasePLLIfFailed(status);
}

void tEngine::arm(tStatus2& status) {
  if (status.isFatal()) return;
  // Comes before the wait, which a stop request left from the previous run would cut short.
  clearStopRequest();
  waitSettleTimer(status);
  // An engine that synchronizes itself had its command at commit, so not being ready points to the
  // configuration. With an external sync terminal it means that the engine is not running.
  if (!parts_.taskManager.engineState.readReady(status)) {
    if (synchronizesItself()) {
      setTStatus2(status, kInvalidConfiguration, {kSource, 97});
    } else {
      setTStatus2(status, kEngineNotRunning, {kSource, 102});
    }
    return;
  }
  parts_.taskManager.writeReg0x24Bit1(1, status);  // arm
  parts_.taskManager.readStatusRegister(status);
  fifo().arm(status);
  getInterruptController().arm(status);
  // Set last, so PLL faults are passed on only after every step of arming has succeeded.
  if (status.isNotFatal()) armed_ = true;
}

void tEngine::start(tStatus2& status) {
  if (status.isFatal()) return;
  parts_.channels.resetTask(status);
  parts_.pll.refreshAndReport(status);
  // With a hardware start terminal no command is given, and the engine waits for its trigger.
  if (isStartedBySoftware()) parts_.taskManager.writeReg0x24Bit17(1, status);  // start
  parts_.taskManager.readStatusRegister(status);
}

void tEngine::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  // Each step has its own status, so the FIFO is disarmed even if the interrupt controller fails,
  // and the armed flag is cleared in either case.
  runMerged(status, [&](tStatus2& step) { getInterruptController().disarm(step); });
  runMerged(status, [&](tStatus2& step) { fifo().disarm(step); });
  armed_ = false;
}

void tEngine::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  pllUse_.release(status);
  if (status.isFatal()) return;
  runMerged(status, [&](tStatus2& step) { getInterruptController().uncommit(step); });
  runMerged(status, [&](tStatus2& step) { fifo().uncommit(step); });
}

u64 tEngine::getSamplePosition(tStatus2& status) {
  if (status.isFatal()) return 0;
  tAcquisitionProgress progress = readProgress(status);
  // `readProgress` returns the register's own state, while the count arithmetic uses other
  // numbers: 3 stays 3, 4 becomes 6 and 5 becomes 7.
  progress.state = translateState(progress.state);
  return computeAcquiredCountByState(progress, status);
}

void tEngine::pllFault(tStatus2& faults) {
  // Loaded once, so that the null check and the call use the same pointer even if the reporter is
  // replaced in between.
  iErrorReporter* const reporter = reporter_;
  if (armed_ && reporter != nullptr) reporter->report(faults);
}

void tEngine::setEventReporter(iEventNotifierAdapter* reporter, tStatus2& status) {
  // The base gives the notifier to the interrupt controller. The pointer kept here is a second
  // one, for PLL faults.
  tBaseVibrexTimingEnginePrimitive::setEventReporter(reporter, status);
  if (status.isNotFatal()) reporter_ = reporter;
}

void tEngine::programTiming(tStatus2& status) {
  const tVibrexTimingTailBlock& words = timing().tailBlock;
  pllUse_.acquire(pllSourceFor(timing().externalReference != 0), words.pllValue, status);
  parts_.channels.issueUncommitCommand(status);
  // The PLL may already be in use at this point, so whoever calls this must end with
  // `releasePLLIfFailed`.
  if (status.isFatal()) return;

  tResampTEsTaskManagerRegMap& registers = parts_.taskManager;
  registers.writeReg0x54Bits15To0(words.engineWord1, status, true);
  registers.writeReg0x10(words.engineWord0, status, true);
  registers.writeReg0x14Bits23To0(words.engineWord2, status);
  registers.writeReg0x50(words.engineWord3, status);
  // The register takes the value less one: a word of 10 is written as 9.
  registers.writeReg0x18Bits23To0(words.engineWord4 - 1, status);
  registers.writeReg0x1C(words.engineWord5, status);

  // 0x34 is the mode, 0x38 the trigger selection.
  registers.setReg0x34(0, status);
  // Both registers start from zero in the cache, so no switch or terminal of the previous task
  // survives in a field that the paths below leave alone.
  registers.setReg0x38(0, status);
  if (timing().softwareTimed != 0) {
    programSoftwareTiming(status);
  } else {
    programHardwareTiming(status);
  }
}

// Each start then gives two points, of which a read keeps the first.
void tEngine::programSoftwareTiming(tStatus2& status) {
  tResampTEsTaskManagerRegMap& registers = parts_.taskManager;
  // Sends the zero mode set by the caller, as no other mode field is written on this path.
  registers.flushReg0x34(status);
  registers.writeReg0x3C(1, status);  // the total count
  registers.writeReg0x24Bit1(1, status);
  registers.setReg0x38Bits20To16(kNoTerminalCode, status);   // start source
  // This write also sends the start source set in the cache just before.
  registers.writeReg0x38Bits13To9(kNoTerminalCode, status);  // pause source
}

// The trigger selection stays in the cache until `programTrigger` has completed it.
void tEngine::programHardwareTiming(tStatus2& status) {
  tResampTEsTaskManagerRegMap& registers = parts_.taskManager;
  const tVibrexTimingEngineData& run = timing();
  const tVibrexTriggerSettings& routes = triggers();

  registers.mode.setPausable(run.word2 != 0 && routes.pauseTerminal != tVibrexTriggerSettings::kNoTerminal, status);
  registers.triggerSelect.setPauseSource(translateEngineTerminal(routes.pauseTerminal, status), status)
      .setPausePolarity(routes.pausePolarity != 0, status);

  // The same condition under which `setTimingSettings` tells the interrupt controller to expect a
  // reference trigger. If the two differed, the controller would expect a trigger that the engine
  // was not set up for.
  if (run.referenceMode != 0 && run.pretriggerCount != 0) {
    registers.mode.setBits(kReferenceTriggerBits, kReferenceTriggerSwitches, status);
    registers.triggerSelect.setReferenceSource(translateEngineTerminal(routes.referenceTerminal, status), status)
        .setReferencePolarity(routes.referencePolarity != 0, status);
    // With a `preCount` of 2 and 100 pretrigger samples this writes 101, again one less than the
    // sum.
    registers.pretriggerCount.writeRegister(run.preCount - 1 + run.pretriggerCount, status);
  }
  // The closing write sends the mode fields collected in the cache above.
  registers.mode.setFreeRunning(run.referenceMode == 0, status).writeTriggerOnce(run.continuous == 0, status);

  // The samples of `preCount` are taken off and the register holds one less: a total of 1000 with
  // a `preCount` of 2 gives 997.
  registers.totalCount.writeRegister(run.totalCount - run.preCount - 1, status);
  registers.engineCommand.writeArm(1, status);
  registers.triggerSelect.setStartPolarity(routes.startPolarity != 0, status)
      .setStartSource(translateEngineTerminal(routes.startTerminal, status), status)
      .setClockOption(translateEngineClockOption(run.word6, status), status);
}

void tEngine::programTrigger(tStatus2& status) {
  if (status.isFatal()) return;
  tResampTEsTaskManagerRegMap& registers = parts_.taskManager;
  fifo().commit(status);
  // Completes the trigger selection. The first three calls change only the cache, and the last one
  // writes the register with the fields from `programHardwareTiming`.
  registers.triggerSelect.setSyncOption(translateEngineSyncOption(triggers().syncOption, status), status)
      .setExternalSync(!synchronizesItself(), status)
      .setSyncSource(translateEngineTerminal(triggers().syncTerminal, status), status)
      .writeExternalReference(timing().externalReference != 0, status);
  // Done before the load and synchronize commands, so the interrupt controller is set up by the
  // time the engine gets them.
  getInterruptController().commit(status);

  registers.engineCommand.writeLoad(1, status);
  registers.readStatusRegister(status);
  // With an external sync terminal the synchronization comes from outside, so no command is given
  // and no settle timer starts here.
  if (!synchronizesItself()) return;
  registers.engineCommand.writeSynchronize(1, status);
  // Only started here; `arm` waits for it, so commit itself does not block.
  startSettleTimer(timing().settleTime, status);
}

// A commit that failed is never uncommitted.
void tEngine::releasePLLIfFailed(const tStatus2& status) {
  // The release needs a status of its own, since the given one is already fatal. Its own error is
  // dropped and the first failure stays.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { pllUse_.release(step); });
}

// Untranslated: `isTriggered` compares this number directly, and only `getSamplePosition` converts
// it.
u32 tEngine::readEngineState(tStatus2& status) { return parts_.taskManager.engineState.readPhase(status); }

u32 tEngine::readRemainingCounter(tStatus2& status) { return parts_.taskManager.remainingCount.readRegister(status); }

u32 tEngine::readWaitCounter(tStatus2& status) { return parts_.taskManager.waitCount.readRegister(status); }

}  // namespace nQelPellam100
