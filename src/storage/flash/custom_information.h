#pragma once

#include "frame/caps/device_caps.h"
#include "storage/flash/base_flash.h"

namespace nQelPellam100 {

/// Makes sure that the custom user-information region has a valid copy. The models that may lack one get a default;
/// for any other its absence is kBadState. Leaves the flash idle.
void initializeCustomUserInformationSection(tBaseKRX9FlashEEPROM& flash, const tDeviceCaps& caps, tStatus2& status);

}  // namespace nQelPellam100
