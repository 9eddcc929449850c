/*
 * Declares the driver that fits this module's register maps, channels, control codes and self-test
 * into the common engine family.
 */
#pragma once

#include "drivers/resampling/engine_driver.h"
#include "regmaps/modules/jastro/jastro_set.h"

namespace nQelVarnel100 {

/// The PXIe-8673: four input channels on two timing engines.
class tJastroDriver final : public tImplements<tJastroDriver, tEngineFamilyDriver<tJastroModuleRegMaps>> {
 public:
  tJastroDriver();
  // Closing here, before the base destructors run, lets virtual calls still reach this class's
  // overrides.
  ~tJastroDriver() override { closeForDestruction(); }

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  bool testModule(tStatus2& status) override;
};

}  // namespace nQelVarnel100
