#include "drivers/scanning/brisa_driver.h"

#include "drivers/parts/cal_accessory_set.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tBrisaDriver";

constexpr tScanningFamily kBrisa{
    .modelCode = 0x8562,
    .storage = tMemoryLayout::kBrisa,
    .routing = tRoutingFamily::kBrisa,
    .statusRegisterOffset = 0x8B4,
    .accessoryOnModule = true,
    .storageRelease = tScanningFamily::kAfterChannels,
};

}  // namespace

tBrisaDriver::tBrisaDriver() : tImplements(kBrisa) {}

void tBrisaDriver::controlHook70(tStatus2& status) { publishAccessorySet<tCalAccessorySet>({kSource, 1079}, status); }

}  // namespace nQelVarnel100
