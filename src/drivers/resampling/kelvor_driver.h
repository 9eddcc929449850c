#pragma once

#include "drivers/resampling/engine_driver.h"
#include "regmaps/modules/kelvor/kelvor_set.h"

namespace nQelPellam100 {
class tKelvorChannelConfigPrimitive;
struct tKelvorSharedChannelParts;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

/// The PXIe-8514, 8517, 8521 and 8526: 32 input channels in four ADC banks, which up to four tasks share out over four
/// timing engines and four groups of lanes.
class tKelvorDriver final : public tImplements<tKelvorDriver, tEngineFamilyDriver<tKelvorModuleRegMaps>> {
 public:
  tKelvorDriver();
  ~tKelvorDriver() override;

 private:
  struct tBank;
  struct tDsp;

  void createSharedParts(tStatus2& status) override;
  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  void createExtraParts(tStatus2& status) override;
  void addFamilyPools(u32 part, tStatus2& status) override;
  void destroyExtraParts(tStatus2& status) override;
  void destroySharedParts(tStatus2& status) override;

  void controlHook70(tStatus2& status) override;
  void controlHook71(tStatus2& status) override { withdrawAccessorySet(status); }

  tOwned<tKelvorSharedChannelParts> shared_;
  tOwnedPointerVector<tBank> banks_;
  tOwnedPointerVector<tDsp> dsps_;
};

}  // namespace nQelVarnel100
