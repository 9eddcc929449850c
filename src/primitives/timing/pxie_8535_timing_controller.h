#pragma once

#include "primitives/timing/module_clocked_controller.h"

namespace nQelPellam100 {

class tPXIe_8535FIFOAdapterPrimitive;
class tPxie8535_ClockAndResetRegMap;
class tPxie8535_TimingEngineRegMap;

/// The input timing controller of the 8535, which also runs the timing engine of the module's FPGA. It holds the
/// module's PLL from a successful commit to uncommit.
class tPXIe_8535InputTimingControllerPrimitive final : public tModuleClockedInputController {
 public:
  tPXIe_8535InputTimingControllerPrimitive(tInTimerHandle& timer, tKRX9AITranslator& translator,
                                           tInterruptSourceDispatcher& dispatcher, tPxie8535_TimingEngineRegMap& engine,
                                           tPxie8535_ClockAndResetRegMap& clockAndReset,
                                           tPXIe_8535FIFOAdapterPrimitive& fifo, tModulePLL& vcxo, tStatus2& status);

  void setTimingSettings(const tPXIe_8535TimingData& settings, tStatus2& status);

  void commit(tStatus2& status) override;
  /// Also reports the faults that the PLL has had since the commit.
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override;

 private:
  u32 chooseClockMode();
  void programEngine(tStatus2& status);
  void waitUntilArmedIs(bool armed, tStatus2& status);

  tPxie8535_TimingEngineRegMap& engine_;
  tPxie8535_ClockAndResetRegMap& clockAndReset_;
  tPXIe_8535FIFOAdapterPrimitive& fifo_;
  tPXIe_8535TimingData record_;
};

}  // namespace nQelPellam100
