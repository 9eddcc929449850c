#include "primitives/engines/older_engine.h"

#include <algorithm>
#include <iterator>

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "primitives/translators/engine_translators.h"
#include "primitives/translators/input_translators.h"
#include "regmaps/modules/common/triple_write.h"
#include "regmaps/modules/gorsk/single_write.h"
#include "regmaps/modules/gorsk/timing_engine.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tPXIe_VX_VibrexTimingEnginePrimitive";

using tEngine = tPXIe_VX_VibrexTimingEnginePrimitive;

// Rows: source, enable word, disable word, acknowledge word.
constexpr tKRX9InterruptSource kSources[] = {
    {7, 0x40000200, 0x200, 0x40000000},  //
    {11, 0x04000004, 0x4, 0x04000000},   //
    {10, 0x02000002, 0x2, 0x02000000},   //
    {9, 0x01000001, 0x1, 0x01000000},    //
    {8, 0x00200400, 0x400, 0x00200000},  //
    {12, 0x10000800, 0x800, 0x10000000},
};
constexpr char kDispatcherSource[] = "tVibrexTimingEngineInterruptDispatcher";
constexpr tInterruptSourceTable kSourceTable{.sources = kSources,
                                             .commandRegister = 0x6C,
                                             .disableRegister = 0x70,
                                             .enableOrigin = {kDispatcherSource, __LINE__},
                                             .disableOrigin = {kDispatcherSource, __LINE__},
                                             .acknowledgeOrigin = {kDispatcherSource, __LINE__}};

constexpr tTimingEngineTraits kTraits{
    .sources = {.countExpired = 9, .sampleClock = 8, .overrun = 12, .referenceTrigger = 11, .waitCounterWrapped = 7},
    .waitStopped = {kSource, __LINE__}};

/// Acknowledge words for two conditions that are no interrupt source of the dispatcher.
constexpr u32 kStaleConditions[] = {0x20000000, 0x00800000};

constexpr u32 kWord3Overflow = 0xE0;
constexpr u32 kLargestHalfWord = 0xFFFF;

/// The engine's states in the timing controller's numbers, which has one more in the middle.
constexpr i32 kStateCodes[] = {0, 1, 2, 3, 5, 6, 7};

}  // namespace

tVibrexTimingEngineInterruptDispatcher::tVibrexTimingEngineInterruptDispatcher(tVibrex_TimingEngine& registers)
    : tInterruptSourceDispatcher(registers.getBus(), registers.getBase(), kSourceTable) {}

tEngine::tPXIe_VX_VibrexTimingEnginePrimitive(tVibrex_TimingEngine& registers, tSingleWriteReg& pauseBlock,
                                              tTripleWriteRegs& rateBlock,
                                              tVibrexTimingEngineInterruptDispatcher& dispatcher, iFIFOAdapter& fifo,
                                              bool simulated, tStatus2& status)
    : tBaseVibrexTimingEnginePrimitive(kTraits, dispatcher, fifo, status),
      registers_(registers),
      pauseBlock_(pauseBlock),
      rateBlock_(rateBlock) {
  fifo.attachSettings(&timing().timingPart.fifo, status);
  if (simulated) return;
  resetEngine(tClock::kOnboard, true, status);
  setEngineEnables(status);
}

void tEngine::commit(tStatus2& status) {
  if (status.isFatal()) return;
  registers_.reg000.writeRegister(timing().wordBlock.blockWord2, status);
  const tClock clock = timing().externalReference == 0 ? tClock::kOnboard : tClock::kExternal;
  if (registers_.clockState.readReady(status) == 0) {
    resetEngine(clock, true, status);
    if (!isRunning(status)) setTStatus2(status, kInvalidConfiguration, {kSource, __LINE__});
  }
  setEngineEnables(status);
  programTimingAndTriggers(status);
  programSampleClock(status);
  getInterruptController().commit(status);
  if (status.isFatal()) return;

  for (const u32 condition : kStaleConditions) registers_.interruptEnable.writeDirect(condition, status);
  registers_.readStatusRegister(status);
  checkEngineErrors(status);
  resetEngine(clock, false, status);
  if (synchronizesItself()) startSettleTimer(timing().settleTime, status);
}

void tEngine::arm(tStatus2& status) {
  if (status.isFatal()) return;
  clearStopRequest();
  waitUntilRunning(status);
  waitSettleTimer(status);
  registers_.enables.writeBit6(1, status);
  fifo().arm(status);
  getInterruptController().arm(status);
  armCounters(status);
  if (status.isFatal()) return;

  registers_.triggerSelect.writeStartEnable(1, status);
  if (timing().pretriggerCount != 0) registers_.triggerSelect.writeReferenceEnable(1, status);
  registers_.readStatusRegister(status);
  checkEngineErrors(status);
}

void tEngine::start(tStatus2& status) {
  if (status.isFatal()) return;
  if (isStartedBySoftware()) registers_.command.writeDirectStart(1, status);
  registers_.readStatusRegister(status);
  checkEngineErrors(status);
}

void tEngine::stop(tStatus2& status) {
  if (status.isFatal()) return;
  runMerged(status, [&](tStatus2& step) { registers_.triggerSelect.writeReferenceEnable(0, step); });
  runMerged(status, [&](tStatus2& step) { registers_.triggerSelect.writeStartEnable(0, step); });
  runMerged(status, [&](tStatus2& step) { registers_.command.writeDirectStop(1, step); });
  runMerged(status, [&](tStatus2& step) { checkEngineErrors(step); });
}

void tEngine::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  runMerged(status, [&](tStatus2& step) { getInterruptController().disarm(step); });
  runMerged(status, [&](tStatus2& step) { fifo().disarm(step); });
  runMerged(status, [&](tStatus2& step) { checkEngineErrors(step); });
}

void tEngine::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  runMerged(status, [&](tStatus2& step) { getInterruptController().uncommit(step); });
  runMerged(status, [&](tStatus2& step) { fifo().uncommit(step); });
}

void tEngine::checkEngineError(tStatus2& status) {
  if (status.isNotFatal() && registers_.state.readError(status) != 0) setTStatus2(status, kEngineFault, {kSource, 378});
}

u64 tEngine::getSamplePosition(tStatus2& status) {
  if (status.isFatal()) return 0;
  tAcquisitionProgress progress = readProgress(status);
  progress.state = kStateCodes[std::min(static_cast<size_t>(progress.state), std::size(kStateCodes) - 1)];
  return computeAcquiredCount(progress, status);
}

u32 tEngine::setSignalOptionFields(u32 a, u32, u32, u32 d, tStatus2& status) {
  registers_.companionCodes.setFirst(translateEngineTwoBitCode(a, status), status);
  registers_.companionCodes.writeSecond(translateEngineTwoBitCode(d, status), status);
  return registers_.readStatusRegister(status);
}

u32 tEngine::readEngineState(tStatus2& status) { return registers_.state.readPhase(status); }

u32 tEngine::readRemainingCounter(tStatus2& status) { return registers_.remainingCount.readRegister(status); }

u32 tEngine::readWaitCounter(tStatus2& status) { return registers_.samplePosition.readRegister(status); }

void tEngine::resetEngine(tClock clock, bool wait, tStatus2& status) {
  if (status.isFatal()) return;
  registers_.command.writeDirectConfigure(1, status);
  registers_.resetCommand.writeDirectBit28(1, status);
  registers_.resetCommand.writeDirectBit31(1, status);
  selectClock(clock, status);
  if (status.isFatal()) return;

  registers_.clockCommand.writeDirectBit10(1, status);
  registers_.clockCommand.writeDirectBit6(1, status);
  if (wait) {
    // Without this the engine might wait for a synchronization pulse that nobody sends.
    registers_.sync.writeDelay(0, status);
    registers_.sync.writeSource(0, status);
    registers_.sync.writeOption(0, status);
  }
  registers_.resetCommand.writeDirectBit29(1, status);
  registers_.resetCommand.writeDirectBit30(1, status);
  registers_.readStatusRegister(status);
  if (!wait) return;
  pollUntil({.limit = 1_s, .onTimeout = kInvalidConfiguration}, status,
            [&] { return registers_.clockState.readReady(status) != 0; });
}

void tEngine::selectClock(tClock clock, tStatus2& status) {
  if (registers_.clockState.readSelection(status) == static_cast<u32>(clock)) return;
  if (clock == tClock::kOnboard) {
    registers_.clockCommand.writeDirectSelectClock1(1, status);
  } else {
    registers_.clockCommand.writeDirectSelectClock0(1, status);
  }
  const bool ended = pollUntil({.limit = 1_s, .onTimeout = kPLLLockTimeout}, status,
                               [&] { return registers_.clockState.readSwitching(status) == 0; });
  if (ended && registers_.clockState.readSwitched(status) == 0)
    setTStatus2(status, kPLLLockTimeout, {kSource, __LINE__});
}

void tEngine::setEngineEnables(tStatus2& status) {
  registers_.enables.writeBit10(1, status);
  registers_.enables.writeBit6(1, status);
}

void tEngine::programTimingAndTriggers(tStatus2& status) {
  if (status.isFatal()) return;
  registers_.triggerSelect.writeStartEnable(0, status);
  registers_.triggerSelect.writeReferenceEnable(0, status);
  if (timing().softwareTimed != 0) {
    programSoftwareTiming(status);
  } else {
    programHardwareTiming(status);
  }
  fifo().commit(status);
}

// Each start command then takes two points.
void tEngine::programSoftwareTiming(tStatus2& status) {
  registers_.mode.setEndless(0, status).setPretriggered(0, status).setBit2(0, status).setBit1(0, status);
  registers_.mode.writeTriggerOnce(0, status);
  registers_.command.writeDirectConfigure(1, status);
  registers_.sampleCount.writeRegister(1, status);

  auto& select = registers_.triggerSelect;
  select.writeStartSource(0, status);
  select.writeStartPolarity(0, status);
  select.writePauseSource(0, status);
  select.writePausePolarity(0, status);
  select.writePauseOption(0, status);
  pauseBlock_.reg000.writeBits7To0(0, status);
}

void tEngine::programHardwareTiming(tStatus2& status) {
  auto& mode = registers_.mode;
  auto& select = registers_.triggerSelect;
  const bool counted = timing().referenceMode != 0;
  const bool pretriggered = counted && timing().pretriggerCount != 0;
  mode.setEndless(!counted, status).setBit2(pretriggered, status).setBit1(pretriggered, status);
  if (counted) mode.setPretriggered(pretriggered, status);
  if (pretriggered) {
    select.writeReferenceSource(translateOlderTriggerTerminal(triggers().referenceTerminal, status), status);
    select.writeReferencePolarity(translateOlderPolarity(triggers().referencePolarity, status), status);
    registers_.pretriggerCount.writeRegister(timing().pretriggerCount + timing().preCount - 1, status);
  }
  mode.setTriggerOnce(timing().continuous == 0, status).writeBit18(0, status);
  registers_.command.writeDirectConfigure(1, status);
  registers_.sampleCount.writeRegister(timing().totalCount - timing().preCount - 1, status);

  select.writeStartSource(translateOlderTriggerTerminal(triggers().startTerminal, status), status);
  select.writeStartPolarity(translateOlderPolarity(triggers().startPolarity, status), status);
  programPauseTrigger(status);
}

void tEngine::programPauseTrigger(tStatus2& status) {
  auto& select = registers_.triggerSelect;
  const bool pauses = triggers().pauseTerminal != tVibrexTriggerSettings::kNoTerminal;
  select.writePauseSource(translateOlderPauseTerminal(triggers().pauseTerminal, status), status);
  select.writePausePolarity(pauses ? translateOlderPolarity(triggers().pausePolarity, status) : 0, status);
  select.writePauseOption(pauses ? translateOlderClockOption(static_cast<u32>(timing().word6), status) : 0, status);
  pauseBlock_.reg000.writeBits7To0(pauses ? timing().wordBlock.blockWord13 - 1 : 0, status);
}

void tEngine::programSampleClock(tStatus2& status) {
  if (status.isFatal()) return;
  const tVibrexTimingWordBlock& words = timing().wordBlock;
  rateBlock_.reg000.writeRegister(words.blockWord5, status);
  rateBlock_.reg004.writeRegister(words.blockWord6, status);
  rateBlock_.reg008.writeBit0(1, status);

  if ((words.blockWord3 & kWord3Overflow) != 0) setTStatus2(status, kTimingValueOutOfRange, {kSource, __LINE__});
  registers_.reg080.writeBits4To0(words.blockWord3, status);
  registers_.reg038.writeRegister(words.blockWord0 - 1, status);
  if (words.blockWord1 > kLargestHalfWord) setTStatus2(status, kTimingValueOutOfRange, {kSource, __LINE__});
  registers_.reg03C.writeBits15To0(words.blockWord1 - 1, status);
  if (words.blockWord4 > kLargestHalfWord) setTStatus2(status, kTimingValueOutOfRange, {kSource, __LINE__});
  registers_.sync.writeDelay(words.blockWord4, status);
  registers_.sync.writeOption(translateEngineSyncOption(triggers().syncOption, status), status);
  registers_.triggerSelect.writeBits31To30(translateOlderClockOption(static_cast<u32>(timing().word6), status), status);

  registers_.reg034.writeRegister(words.blockWord7, status);
  registers_.reg078.writeRegister(words.blockWord8, status);
  registers_.reg07C.writeRegister(words.blockWord9, status);
  registers_.reg030.writeRegister(words.blockWord10, status);
  registers_.reg074.writeBits23To0(words.blockWord12, status);
  registers_.sync.writeSource(translateOlderSyncTerminal(triggers().syncTerminal, status), status);
}

void tEngine::waitUntilRunning(tStatus2& status) {
  pollUntil({.limit = {timing().settleTime, kMicroseconds},
             .pause = kYield,
             .onTimeout = synchronizesItself() ? kInvalidConfiguration : kEngineNotRunning,
             .verdict = tVerdict::kLastRead,
             .leaveOnError = true,
             .origin = {kSource, __LINE__}},
            status, [&] { return isRunning(status); });
}

void tEngine::armCounters(tStatus2& status) {
  if (status.isFatal()) return;
  if (registers_.state.readBusy(status) != 0) {
    registers_.command.writeDirectStop(1, status);
    waitForBusy(false, status);
  }
  registers_.command.writeDirectBit5(1, status);
  registers_.command.writeDirectBit6(1, status);
  waitForBusy(true, status);
}

void tEngine::waitForBusy(bool busy, tStatus2& status) {
  registers_.readStatusRegister(status);
  pollUntil({.limit = 1_s}, status, [&] { return (registers_.state.readBusy(status) != 0) == busy; });
}

bool tEngine::isRunning(tStatus2& status) {
  return registers_.clockState.readReady(status) != 0 && registers_.health.readRunning(status) != 0;
}

void tEngine::checkEngineErrors(tStatus2& status) {
  if (status.isFatal()) return;
  if (registers_.health.readBit7(status) != 0) {
    setTStatus2(status, kEngineErrorBit7, {kSource, __LINE__});
  } else if (registers_.health.readBit6(status) != 0) {
    setTStatus2(status, kEngineErrorBit6, {kSource, __LINE__});
  }
}

}  // namespace nQelPellam100
