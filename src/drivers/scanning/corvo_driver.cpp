#include "drivers/scanning/corvo_driver.h"

namespace nQelVarnel100 {
namespace {

constexpr tScanningFamily kCorvo{
    .modelCode = 0x8564,
    .storage = tMemoryLayout::kCorvo,
    .routing = tRoutingFamily::kCorvo,
    .accessoryOnModule = true,
    .storageRelease = tScanningFamily::kLast,
    .teardownReports = tScanningFamily::kAllButTheLibrarys,
};

}  // namespace

tCorvoDriver::tCorvoDriver() : tImplements(kCorvo) {}

}  // namespace nQelVarnel100
