#pragma once

#include "primitives/timing/module_clocked_controller.h"

namespace nQelPellam100 {

class tAI;
class tEskarelInputControlRegMap;
class tEskarelInputFIFOAdapterPrimitive;
class tEskarelInputTimingRegs;
class tEskarelPLLPrimitive;

/// What Eskarel's timing controller programs besides the input timer. All of it must outlive the controller.
struct tEskarelTimingHardware {
  tEskarelInputControlRegMap& engine;
  tEskarelInputTimingRegs& configuration;
  tAI& analogInput;
  tEskarelInputFIFOAdapterPrimitive& fifo;
  tEskarelPLLPrimitive& pll;
};

/// Adds the module's acquisition engine and its PLL, held from commit to uncommit, to the input timing controller.
class tEskarelInputTimingControllerPrimitive final : public tModuleClockedInputController {
 public:
  tEskarelInputTimingControllerPrimitive(tInTimerHandle& timer, tKRX9AITranslator& translator,
                                         tInterruptSourceDispatcher& dispatcher, const tEskarelTimingHardware& hardware,
                                         tStatus2& status);

  void setTimingSettings(const tEskarelTimingData& settings, tStatus2& status);

  void commit(tStatus2& status) override;
  /// Starts the module's engine, after `arm`. From here to `stop` a fault of the PLL ends the run.
  void prepareArm(tStatus2& status);
  /// Fails on a fault that the PLL has had since the commit.
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;

  void pllFault(tStatus2& faults) override;

 private:
  void programEngine(tStatus2& status);
  void programConfiguration(tStatus2& status);

  const tEskarelTimingHardware hardware_;
  tEskarelTimingData record_;
  std::atomic<bool> running_ = false;
};

}  // namespace nQelPellam100
