#include "primitives/timing/pxie_8535_timing_controller.h"

#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/fifo/pxie_8535_fifo_adapter.h"
#include "regmaps/modules/pxie8535_by_id/clock_and_reset.h"
#include "regmaps/modules/pxie8535_by_id/timing_engine.h"

namespace nQelPellam100 {
namespace {

using tController = tPXIe_8535InputTimingControllerPrimitive;

enum tClockMode : u32 { kOwnClock = 1, kRoutedClock = 2, kCountedClock = 3, kSoftwareClock = 5 };

}  // namespace

tController::tPXIe_8535InputTimingControllerPrimitive(tInTimerHandle& timer, tKRX9AITranslator& translator,
                                                      tInterruptSourceDispatcher& dispatcher,
                                                      tPxie8535_TimingEngineRegMap& engine,
                                                      tPxie8535_ClockAndResetRegMap& clockAndReset,
                                                      tPXIe_8535FIFOAdapterPrimitive& fifo, tModulePLL& vcxo,
                                                      tStatus2& status)
    : tModuleClockedInputController(timer, translator, dispatcher, fifo, vcxo, status),
      engine_(engine),
      clockAndReset_(clockAndReset),
      fifo_(fifo) {}

void tController::setTimingSettings(const tPXIe_8535TimingData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  record_ = settings;  // of which only plain words are read here; the adapter copies the lists for itself
  tModuleClockedInputController::setTimingSettings(settings.inputTiming, status);
  fifo_.setTimingSettings(settings.timingPart, status);
}

void tController::commit(tStatus2& status) {
  if (status.isFatal()) return;
  pllUse().acquire(pllSourceFor(record_.inputTiming.externalReference != 0), kDefaultPLLSetting, status);
  clockAndReset_.reg000.writeBit0(1, status);
  tModuleClockedInputController::commit(status);
  programEngine(status);
  if (status.isFatal()) runDiscarded([&](tStatus2& own) { pllUse().release(own); });
}

u32 tController::chooseClockMode() {
  if (record_.timingPart.fifo.count != 0) return kCountedClock;
  if (record_.startMode != 0) return kSoftwareClock;
  return getTimingSignals().signalD.terminal != 0 ? kRoutedClock : kOwnClock;
}

void tController::programEngine(tStatus2& status) {
  engine_.reg008.write(record_.tail3, status);
  engine_.reg00C.write(record_.tail2 - 1, status);
  engine_.reg010.writeBits0to21(record_.tail4 - 1, status);
  const u32 mode = chooseClockMode();
  engine_.reg018.writeClockMode(mode, status);
  if (mode == kCountedClock) engine_.reg014.writeBits0to27(record_.tail5 - 1, status);
}

void tController::waitUntilArmedIs(bool armed, tStatus2& status) {
  pollUntil({.limit = 100_us}, status, [&] { return (engine_.reg004R.readArmed(status) != 0) == armed; });
}

void tController::arm(tStatus2& status) {
  engine_.reg000.writeBit0(1, status);  // arm
  waitUntilArmedIs(true, status);
  tModuleClockedInputController::arm(status);
  if (status.isFatal()) return;
  pllUse().getPLL().refreshAndReport(status);
  // Nobody disarms after an arm that failed.
  if (status.isFatal()) runDiscarded([&](tStatus2& own) { disarm(own); });
}

void tController::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  tModuleClockedInputController::disarm(status);
  runDiscarded([&](tStatus2& own) { engine_.reg000.writeDisarm(1, own); });
  waitUntilArmedIs(false, status);
  runDiscarded([&](tStatus2& own) { clockAndReset_.reg000.writeBit0(1, own); });
}

}  // namespace nQelPellam100
