#pragma once

#include "drivers/scanning/scanning_driver.h"
#include "primitives/channels/scanning/dunmar_channel_interface.h"
#include "regmaps/modules/scanned/dunmar_set.h"

namespace nQelVarnel100 {

/// The PXIe-8512, whose FPGA has to be told of a reboot.
class tDunmarDriver final
    : public tImplements<tDunmarDriver, tScanningFamilyDriver<tDunmarModuleRegMaps, tDunmarChannelInterfacePrimitive>> {
 public:
  tDunmarDriver();

 private:
  void prepareForReboot(tStatus2& status) override;
};

}  // namespace nQelVarnel100
