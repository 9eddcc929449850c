#pragma once

#include "drivers/resampling/pxie_8676_fpga_driver.h"
#include "regmaps/modules/pxie8676/pxie8676_set.h"

namespace nQelPellam100 {
class tPXIe_8676InternalStreamPrimitive;
}

namespace nQelVarnel100 {

/// The PXIe-8676, 8679 and 8682: two inputs and two outputs on two timing engines each, a pure-tone generator for each
/// output, and an internal stream.
class tPXIe_8676Driver final : public tImplements<tPXIe_8676Driver, tPXIe_8676FPGADriver<tPXIe8676ModuleRegMaps>> {
 public:
  tPXIe_8676Driver();
  ~tPXIe_8676Driver() override;

 private:
  struct tOutputMaps;

  void createSharedParts(tStatus2& status) override;
  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  void createExtraParts(tStatus2& status) override;
  void addFamilyPools(u32 part, tStatus2& status) override;
  void destroyExtraParts(tStatus2& status) override;
  void destroySharedParts(tStatus2& status) override;

  u32 readDiagnostics(tStatus2& status) override { return maps_->analogInterface.refreshReg0x3C(status); }
  u32 readSupplyFaults(bool clear, tStatus2& status) override { return takePowerSupplyFaults(clear, status); }

  void publishMaps(tStatus2& status);

  iPXIe8676_PXIe8676AnalogInterfaceRegMap* frontEnd_ = nullptr;
  tOwned<tOutputMaps> outputMaps_;
  tOwned<tPXIe_8676InternalStreamPrimitive> stream_;
};

}  // namespace nQelVarnel100
