#pragma once

#include "drivers/resampling/engine_driver.h"
#include "primitives/engines/falun_cal_input_engine.h"
#include "regmaps/modules/falun/falun_set.h"

namespace nQelVarnel100 {

namespace nDriverControl {
/// In: three u32, the states of the LEDs. Without them the LEDs go back to the hardware.
inline constexpr u32 kOverrideLeds = 78;
/// In: u32, of which six bits are used.
inline constexpr u32 kSetLedParameter = 79;
}  // namespace nDriverControl

/// The PXIe-8671: two outputs on two timing engines, and an input with which it calibrates them.
class tFalunDriver final : public tImplements<tFalunDriver, tEngineFamilyDriver<tFalunModuleRegMaps>> {
 public:
  tFalunDriver();
  ~tFalunDriver() override { closeForDestruction(); }

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  /// Needs no open value, and loads the outputs' calibration before it publishes anything.
  void open(tStatus2& status) override;

  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  void createExtraParts(tStatus2& status) override;
  void addFamilyPools(u32 part, tStatus2& status) override;
  void destroyExtraParts(tStatus2&) override { calInput_.reset(); }
  bool testModule(tStatus2& status) override;

  void overrideLeds(const tControlRequest& request, tStatus2& status);
  void setLedParameter(const tControlRequest& request, tStatus2& status);
  void loadChannelCalibration(tStatus2& status);
  void readCalibrationSection(tSequence<u8>& section, tStatus2& status);

  tOwned<tFalunCalAITimingEnginePrimitive> calInput_;
};

}  // namespace nQelVarnel100
