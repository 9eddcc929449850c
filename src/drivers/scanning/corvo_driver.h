#pragma once

#include "drivers/scanning/scanning_driver.h"
#include "primitives/channels/scanning/corvo_channel_interface.h"
#include "regmaps/modules/scanned/corvo_set.h"

namespace nQelVarnel100 {

/// The PXIe-8564.
class tCorvoDriver final
    : public tImplements<tCorvoDriver, tScanningFamilyDriver<tCorvoModuleRegMaps, tCorvoChannelInterfacePrimitive>> {
 public:
  tCorvoDriver();
};

}  // namespace nQelVarnel100
