#pragma once

#include "drivers/resampling/pxie_8676_fpga_driver.h"
#include "regmaps/modules/interfaces/pxie8676_interfaces.h"
#include "regmaps/modules/pxie8676/pxie8676_set.h"
#include "regmaps/modules/pxie8676_by_id/top.h"
#include "storage/maps/flash_storage.h"

namespace nQelVarnel100 {

/// The 8676's FPGA twice over. The two keep separate caches of the same registers: the engines, the channel errors and
/// the shared resources go through register-object maps, and all else through the top map.
struct tNextGenVibrexMaps : tPXIe8676ModuleRegMaps {
  tNextGenVibrexMaps(iRegisterBus& window, tStatus2& status)
      : tPXIe8676ModuleRegMaps(window, status), top(window, status) {}

  tPXIe8676RegMap top;
  tPXIe8676RegMapInterfaces interfaces;
};

/// The PXIe-8692 and 8694: the inputs of the 8676, with the whole FPGA and the flash open to user-mode tools.
class tPXIe_NextGenVibrexDriver final
    : public tImplements<tPXIe_NextGenVibrexDriver, tPXIe_8676FPGADriver<tNextGenVibrexMaps>> {
 public:
  tPXIe_NextGenVibrexDriver();
  ~tPXIe_NextGenVibrexDriver() override { closeForDestruction(); }

 private:
  u32 getFPGAOldestCompatibleVersion(tStatus2& status) override;
  u32 getFPGAVersion(tStatus2& status) override;

  tEngineModuleBlocks createModuleBlocks(tStatus2& status) override;
  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  void createExtraParts(tStatus2& status) override;
  tRoutingFamily getRoutingFamily() const override;
  void destroyExtraParts(tStatus2& status) override;

  bool testIdentity(u32 expectedIdentification, tStatus2& status) override;
  u32 readDiagnostics(tStatus2& status) override;
  u32 readSupplyFaults(bool clear, tStatus2& status) override;

  std::array<iPXIe8676_ResampTEsDspSynchronizerRegMap*, 2> synchronizers_{};
  tFlashStorage flash_;
};

}  // namespace nQelVarnel100
