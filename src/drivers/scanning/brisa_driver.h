#pragma once

#include "drivers/scanning/scanning_driver.h"
#include "primitives/channels/scanning/brisa_channel_interface.h"
#include "regmaps/modules/scanned/brisa_set.h"

namespace nQelVarnel100 {

/// The PXIe-8562, which also takes the calibration accessory.
class tBrisaDriver final
    : public tImplements<tBrisaDriver, tScanningFamilyDriver<tBrisaModuleRegMaps, tBrisaChannelInterfacePrimitive>> {
 public:
  tBrisaDriver();

 private:
  void controlHook70(tStatus2& status) override;
  void controlHook71(tStatus2& status) override { withdrawAccessorySet(status); }
};

}  // namespace nQelVarnel100
