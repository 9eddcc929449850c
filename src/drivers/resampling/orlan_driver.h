#pragma once

#include "drivers/resampling/engine_driver.h"
#include "regmaps/modules/orlan/orlan_set.h"
#include "regmaps/modules/orlan/time_or_freq_modes.h"

namespace nQelVarnel100 {

/// The PXIe-8684 and 8687: six input channels on three timing engines, with a DSP synchronizer for each channel.
class tOrlanDriver final : public tImplements<tOrlanDriver, tEngineFamilyDriver<tOrlanModuleRegMaps>> {
 public:
  tOrlanDriver();
  ~tOrlanDriver() override;

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  struct tSynchronizerUnit;

  /// Clears the module's latched faults, also when the device is open already.
  void open(tStatus2& status) override;

  void createSharedParts(tStatus2& status) override;
  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  void createTiming(tEngineUnit& engine, const tResamplingEngineParts& parts, tStatus2& status) override;
  void createExtraParts(tStatus2& status) override;
  void addFamilyPools(u32 part, tStatus2& status) override;
  void destroyExtraParts(tStatus2& status) override;
  void destroySharedParts(tStatus2& status) override;
  bool testModule(tStatus2& status) override;

  void answerFrontEndStatus(const tControlRequest& request, tStatus2& status);
  u32 readFrontEndStatus(u32 selector, tStatus2& status);
  void quiesceChannels(tStatus2& status);

  tOwnedPointerVector<tOrlanControlTimeOrFreqModesRegMap> modeMaps_;  // by engine
  tOwnedPointerVector<tSynchronizerUnit> synchronizerUnits_;
};

}  // namespace nQelVarnel100
