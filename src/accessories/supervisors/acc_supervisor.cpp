#include "accessories/supervisors/acc_supervisor.h"

#include "accessories/eeprom/image_comparison.h"
#include "frame/device_codes.h"
#include "storage/buffer.h"

namespace nQelVarnel100 {

namespace {

constexpr char kSource[] = "tAccSupervisor";

}  // namespace

tAccSupervisor::tAccSupervisor()
    : tImplements({.actions = kSupportsCommit | kSupportsUncommit, .unknownCode = {kSource, 176}}) {}

void tAccSupervisor::applySettings(tAccessoryManager& manager, tStatus2& status) {
  reportFailure(settings().expectedImage, status, {kSource, __LINE__});
  manager.setExpectedImage(settings().expectedImage, status);
}

void tAccSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  static constexpr tControlCode<tAccSupervisor> kCodes[] = {
      {kActionCommit, &tAccSupervisor::commit},
      {kControlQueryAccessoryChanged, &tAccSupervisor::queryChanged},
  };
  if (!dispatchControl(*this, kCodes, request, status)) refuseUnlessSupported(request, status);
}

/// Another accessory with the same scaling will do. The cache is trusted: the thread renews it at every plug.
void tAccSupervisor::commit(const tControlRequest&, tStatus2& status) {
  tAccessoryManager* manager = primitive();
  if (!manager) return;
  lastChangeCount_ = manager->getChangeCount(status);
  const bool plugged = manager->getCommunicator().readLineStatus(status);
  if (!manager->isPowerGood(status)) setTStatus2(status, kAccessoryAbsent, {kSource, 210});
  if (status.isFatal() || !plugged) return;

  tSequence<u8> image = allocateBuffer(tAccCachingEEPROMPrimitive::kSize, status, {kSource, __LINE__});
  manager->getCachingEEPROM().read(image, 0, status);
  reportFailure(settings().expectedImage, status, {kSource, __LINE__});
  if (compareAccessoryImages(image, settings().expectedImage, status) == tImageMatch::kDifferent) {
    setTStatus2(status, kAccessoryChanged, {kSource, 241});
  }
}

void tAccSupervisor::queryChanged(const tControlRequest& request, tStatus2& status) {
  const i32 count = primitive() ? primitive()->getChangeCount(status) : lastChangeCount_;
  if (request.write(status, u32{count != lastChangeCount_})) lastChangeCount_ = count;
}

}  // namespace nQelVarnel100
