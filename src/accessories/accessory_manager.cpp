#include "accessories/accessory_manager.h"

#include "frame/rollback.h"
#include "frame/timer.h"
#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "tAccessoryManager";
}  // namespace

namespace {

constexpr u32 kControlLine = 1u << 30;
constexpr tDuration kControlPulse = 55_ms;

}  // namespace

tAccessoryManager::tAccessoryManager(tDI& diMap, tDO& doMap, tBrdServices& boardServices, tTriggers* triggers,
                                     tStatusPushMemoryManager& statusPush, u32 statusPushBase, u32 statusPushChannel,
                                     iAccessoryEventHandler* eventHandler, const tGUID& deviceGUID, tStatus2& status)
    : diMap_(diMap), doMap_(doMap), eventHandler_(eventHandler) {
  changeDetection_ = make<tAccChangeDetectionPrimitive>(status, statusPush, diMap, triggers, boardServices,
                                                        statusPushBase, statusPushChannel, status);
  if (status.isFatal()) return;
  communicator_ = make<tAccCommunicatorPrimitive>(status, boardServices, *changeDetection_, status);
  if (status.isFatal()) return;
  eeprom_ = make<tAccEEPROMPrimitive>(status, *communicator_);
  if (status.isFatal()) return;
  cachingEEPROM_ = make<tAccCachingEEPROMPrimitive>(status, *eeprom_, status);

  detectionResolver_ = make<tAccDetectionLineResolver>(status, deviceGUID);
  changeDetection_->registerResolver(kDetectionLine, tLineKind::kLowLineRose, detectionResolver_.get(), status);
  changeDetection_->registerResolver(kDetectionLine, tLineKind::kLowLineFell, detectionResolver_.get(), status);
  powerTripResolver_ = make<tAccPowerTripLineResolver>(status, eventHandler, status);
  changeDetection_->registerResolver(kPowerTripLine, tLineKind::kPortLineFell, powerTripResolver_.get(), status);
  lock_.open(status);
}

tAccessoryManager::~tAccessoryManager() {
  if (!changeDetection_) return;
  runDiscarded([&](tStatus2& step) { changeDetection_->disarm(step); });
  runDiscarded([&](tStatus2& step) { changeDetection_->unregisterResolver(powerTripResolver_.get(), step); });
  runDiscarded([&](tStatus2& step) { changeDetection_->unregisterResolver(detectionResolver_.get(), step); });
}

void tAccessoryManager::armChangeDetection(tStatus2& status) {
  if (status.isNotFatal()) armed_ = changeDetection_->arm(status);
}

bool tAccessoryManager::isPowerGood(tStatus2& status) const {
  if (status.isFatal()) return false;
  // Past the register's cache, which belongs to the interrupt path.
  const u32 lines = diMap_.getBus().read32(diMap_.getBase() + diMap_.reg000Read.getOffset(), status);
  return status.isNotFatal() && (lines >> kPowerTripLine & 1) != 0;
}

bool tAccessoryManager::isAccessoryUsable(tStatus2& status) const {
  return communicator_->readLineStatus(status) && isPowerGood(status);
}

void tAccessoryManager::setExpectedImage(tConstBytes bytes, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  expectedImage_.assign(bytes);
  reportFailure(expectedImage_, status, {kSource, __LINE__});
}

tSequence<u8> tAccessoryManager::copyExpectedImage(tStatus2& status) const {
  const tLockGuard guard(lock_, status);
  if (!guard) return {};
  tSequence<u8> copy;
  copy = expectedImage_;
  reportFailure(copy, status, {kSource, __LINE__});
  return copy;
}

void tAccessoryManager::countChange(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) ++changeCount_;
}

i32 tAccessoryManager::getChangeCount(tStatus2& status) const {
  const tLockGuard guard(lock_, status);
  return static_cast<i32>(changeCount_);
}

void pulseAccessoryControlLine(tAccessoryManager& manager, tStatus2& status) {
  if (status.isFatal()) return;
  tRegister& lines = manager.getDO().reg004;
  const u64 low = lines.getRegister() & ~kControlLine;
  const auto drive = [&](u64 value) {
    lines.writeRegister(value, status);
    lines.readStatusRegister(status);
  };
  drive(low);
  tPreciseTimer(kControlPulse, true).waitUntilExpired();
  drive(low | kControlLine);
  tPreciseTimer(kControlPulse, true).waitUntilExpired();
  drive(low);
}

}  // namespace nQelPellam100
