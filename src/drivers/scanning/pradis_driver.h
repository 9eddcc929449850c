#pragma once

#include "drivers/scanning/scanning_driver.h"
#include "primitives/channels/scanning/dunmar_channel_interface.h"
#include "regmaps/modules/pradis/pradis_set.h"

namespace nQelVarnel100 {

/// The PXIe-8532, whose FPGA has the temperature sensor and needs a byte of the flash for each channel.
class tPradisDriver final
    : public tImplements<tPradisDriver, tScanningFamilyDriver<tPradisModuleRegMaps, tPradisChannelInterfacePrimitive>> {
 public:
  tPradisDriver();

 private:
  void prepareModule(tStatus2& status) override;
  void publishResources(tStatus2& status) override;
  void loadChannelTable(tStatus2& status);
};

}  // namespace nQelVarnel100
