/*
 * Runs the module's acquisition engine and PLL alongside the input timer that the base class
 * controls. The settings are stored first; commit then acquires the PLL, commits the base class
 * and programs the engine from the stored record. A run goes through prepareArm, which starts the
 * engine, and ends with stop and disarm. The atomic running_ decides whether a PLL fault concerns
 * a run.
 */
#include "primitives/timing/eskarel_timing_controller.h"

#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/clocks/resampling_pll.h"
#include "primitives/fifo/eskarel_fifo_adapter.h"
#include "regmaps/controller/ai.h"
#include "regmaps/modules/eskarel/input_control.h"
#include "regmaps/modules/eskarel/input_timing.h"

namespace nQelPellam100 {

using tEskarelController = tEskarelInputTimingControllerPrimitive;

// The base class gets the FIFO and the PLL as well, while hardware_ keeps a copy of the
// references.
tEskarelController::tEskarelInputTimingControllerPrimitive(tInTimerHandle& timer, tKRX9AITranslator& translator,
                                                           tInterruptSourceDispatcher& dispatcher,
                                                           const tEskarelTimingHardware& hardware, tStatus2& status)
    : tModuleClockedInputController(timer, translator, dispatcher, hardware.fifo, hardware.pll, status),
      hardware_(hardware) {}

// Keeps the whole record, because commit and prepareArm read it later. The timer and FIFO parts
// are passed on at once.
void tEskarelController::setTimingSettings(const tEskarelTimingData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  record_ = settings;
  tKRX9InputTimingControllerPrimitive::setTimingSettings(settings.inputTiming, status);
  hardware_.fifo.setTimingSettings(settings.timingPart, status);
}

void tEskarelController::commit(tStatus2& status) {
  if (status.isFatal()) return;
  // The PLL comes before the base class's commit. A simulated device skips it.
  if (!hardware_.pll.isSimulated()) {
    pllUse().acquire(pllSourceFor(record_.externalReference != 0), kDefaultPLLSetting, status);
  }
  tModuleClockedInputController::commit(status);
  if (status.isFatal()) return;

  programEngine(status);
  programConfiguration(status);
  // By now the base class is committed, so a failure has to be undone. The undoing gets a status
  // of its own, and the first error stays in the caller's.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { uncommit(step); });
}

void tEskarelController::programEngine(tStatus2& status) {
  tEskarelInputControlRegMap& engine = hardware_.engine;
  hardware_.analogInput.reg034.writeRegister(record_.tail3, status);
  engine.reg004.writeRegister(record_.tail15, status);
  engine.reg010.writeRegister(record_.tail4, status);
  engine.reg014.writeBits15To0(record_.tail2, status);
  // The two halves of reg018 come from different fields of the record and go out in two writes.
  engine.reg018.writeBits31To16(record_.tail5, status);
  engine.reg018.writeBits15To0(record_.tail6, status);
}

void tEskarelController::programConfiguration(tStatus2& status) {
  tEskarelInputTimingRegs& configuration = hardware_.configuration;
  configuration.reg000.setBits19To16(record_.tail8, status).writeBits3To0(record_.tail9, status, true);
  configuration.reg004.writeRegister(record_.tail11, status);
  configuration.reg008.writeRegister(record_.tail10, status);
  // The set calls only collect bits; the last call sends them all in one write. Just bits 15 to 12
  // and 1 to 0 come from the record.
  configuration.reg088.setBits25To22(0, status)
      .setBits21To20(3, status)
      .setBits19To16(0, status)
      .setBits15To12(record_.tail12, status)
      .setBit11(1, status)
      .setBits10To9(0, status)
      .setBit8(1, status)
      .writeBits1To0(record_.tail13, status);
}

void tEskarelController::prepareArm(tStatus2& status) {
  if (status.isFatal()) return;
  tEskarelInputControlRegMap& engine = hardware_.engine;
  engine.command.writeStart(1, status);
  engine.readStatusRegister(status);
  // A simulated device would read the command back as its busy bit.
  if (!hardware_.pll.isSimulated()) {
    // The engine has up to 500 µs to clear its busy bit after the start command.
    pollUntil({.limit = 500_us, .verdict = tVerdict::kLastRead}, status,
              [&] { return !engine.state.readBusy(status); });
  }
  if (record_.pauseBeforeArm != 0) sleepFor(10_us, status);
  // Set last, so a PLL fault is passed on only once the engine has started without an error.
  if (status.isNotFatal()) running_ = true;
}

void tEskarelController::start(tStatus2& status) {
  // The PLL is checked first, so that the base class's start receives a fault in its status.
  hardware_.pll.refreshAndReport(status);
  tModuleClockedInputController::start(status);
}

void tEskarelController::stop(tStatus2& status) {
  if (status.isFatal()) return;
  // Cleared before the base class stops, so a PLL fault that arrives meanwhile is no longer passed
  // on.
  running_ = false;
  tModuleClockedInputController::stop(status);
}

void tEskarelController::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  tModuleClockedInputController::disarm(status);
  // Has its own status, so that a failure of the base class's disarm does not keep the engine's
  // command from going out.
  runMerged(status, [&](tStatus2& step) { hardware_.engine.command.writeDisarm(1, step); });
}

void tEskarelController::pllFault(tStatus2& faults) {
  // The exchange reads and clears the flag in one step: of two faults in a row, the first is
  // passed on and the second dropped until prepareArm sets the flag again.
  if (running_.exchange(false)) tModuleClockedInputController::pllFault(faults);
}

}  // namespace nQelPellam100
