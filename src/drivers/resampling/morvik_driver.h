#pragma once

#include "drivers/resampling/engine_driver.h"
#include "regmaps/modules/morvik/morvik_set.h"

namespace nQelVarnel100 {

/// The PXIe-8553: eight input channels on two timing engines, with one DSP synchronizer for buffered tasks and one for
/// single-point tasks.
class tMorvikDriver final : public tImplements<tMorvikDriver, tEngineFamilyDriver<tMorvikModuleRegMaps>> {
 public:
  tMorvikDriver();
  ~tMorvikDriver() override;

 private:
  struct tSignalPath;

  void createSharedParts(tStatus2& status) override;
  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  void addFamilyPools(u32 part, tStatus2& status) override;
  void destroySharedParts(tStatus2& status) override;

  void applyPLLDebounce(u32 high, u32 low, tStatus2& status) override;
  void controlHook70(tStatus2& status) override;
  void controlHook71(tStatus2& status) override { withdrawAccessorySet(status); }

  tOwned<tSignalPath> signalPath_;
};

}  // namespace nQelVarnel100
