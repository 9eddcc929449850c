#include "drivers/scanning/dunmar_driver.h"

#include "frame/polling.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tDunmarDriver";

constexpr tScanningFamily kDunmar{
    .modelCode = 0x8512,
    .storage = tMemoryLayout::kDunmar,
    .routing = tRoutingFamily::kDunmar,
    .refusesForbiddenRoute = true,
    .storageRelease = tScanningFamily::kBeforeChannels,
};

constexpr u32 kRebootNoticeRegister = 0x180;

}  // namespace

tDunmarDriver::tDunmarDriver() : tImplements(kDunmar) {}

void tDunmarDriver::prepareForReboot(tStatus2& status) {
  if (!module_) setTStatus2(status, kBadPointer, {kSource, 368});
  if (status.isFatal()) return;
  module_->window.write32(kRebootNoticeRegister, 1, status);
  sleepFor(500_ms, status);
}

}  // namespace nQelVarnel100
