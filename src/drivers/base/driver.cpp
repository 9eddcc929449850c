#include "drivers/base/driver.h"

#include "accessories/accessory_manager.h"
#include "bus/ports/reboot.h"
#include "drivers/pools/eeprom_pool.h"
#include "drivers/pools/load_failure_pool.h"
#include "drivers/routing/device_node.h"
#include "frame/caps/caps_list.h"
#include "frame/device_codes.h"
#include "frame/driver_parameters.h"
#include "frame/rollback.h"
#include "primitives/routing/register_routables.h"
#include "regmaps/modules/common/qel_common.h"
#include "supervisors/identifiers/device_identifier.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tPXIe_VXDriver";

// The bridge register that shows the module FPGA's configuration pins.
constexpr u32 kFPGAStateRegister = 0x448;
constexpr u32 kFPGAConfigured = 1 << 5;

/// A family has only one of the two engines.
constexpr std::string_view kControllerTerminalSets[] = {"AI", "AO", "CTR0", "CTR1", "CTR2", "CTR3", "TRIGBUS"};

}  // namespace

tPXIe_VXDriver::tPXIe_VXDriver() = default;
tPXIe_VXDriver::~tPXIe_VXDriver() = default;

void tPXIe_VXDriver::attach(const tGUID& deviceGUID, tDeviceHandle deviceHandle, tStatus2& status) {
  reportFailure(chipset_.getLayouts(), status, {kSource, __LINE__});
  if (status.isFatal()) return;
  deviceGUID_ = deviceGUID;
  resourcePool_ = tResourcePool::instance(status);
  iDeviceTree* const tree = iDeviceTree::getDeviceTree();
  if (tree == nullptr) return;
  deviceNode_ = tree->getDevice(deviceHandle, &status.word());
  if (status.isFatal()) return;
  caps_ = tCapsList::getCapsForDevice(deviceHandle, status);
  simulated_ = deviceNode_->getKind(kDeviceKindKey, &status.word()) == kSimulatedDeviceKind;
  if (status.isNotFatal()) addRegisterLayouts(status);
}

void tPXIe_VXDriver::open(tStatus2& status) {
  if (status.isFatal() || open_) return;
  if (openValue_ == 0) recordLoadFailure(kOpenValueMissing, status);
  if (!hasLoadFailure()) initializeHardware(status);
  if (!hasLoadFailure() && status.isNotFatal()) publishResources(status);
  if (status.isNotFatal()) open_ = true;
}

void tPXIe_VXDriver::initializeHardware(tStatus2& status) {
  if (!requireCaps(status)) return;
  discardFailedOpen();
  holdsHardware_ = true;

  initializeTimingController(status);
  if (status.isNotFatal()) createEEPROM(status);
  if (status.isNotFatal() && !isFPGAConfigured()) recordLoadFailure(kFPGANotConfigured, status);
  if (status.isFatal() || hasLoadFailure()) return;

  createResources(status);
  checkFPGAVersion(status);
  if (storageStatus_ < 0) recordLoadFailure(storageStatus_, status);
  if (storageStatus_ > 0) setTStatus2(status, storageStatus_, {kSource, 749});

  if (status.isNotFatal() && !hasLoadFailure()) createResourcePools(status);
  if (status.isNotFatal()) createRoutables(status);
  if (status.isNotFatal() && !hasLoadFailure()) chipset_.attachInterrupt(status);
}

void tPXIe_VXDriver::initializeTimingController(tStatus2& status) {
  if (!chipset_.hasBus()) createBus(status);
  if (status.isFatal()) return;
  if (!chipset_.waitUntilReady(status)) {
    recordLoadFailure(kFPGANotConfigured, status);
    setTStatus2(status, kFPGANotConfigured, {kSource, 872});
  }
  chipset_.bringUp(*caps_, status);
}

void tPXIe_VXDriver::createBus(tStatus2& status) {
  if (requireCaps(status)) chipset_.createBus(simulated_, *deviceNode_, deviceGUID_, status);
}

void tPXIe_VXDriver::createStorage(tMemoryLayout layout, tStatus2& status) {
  if (status.isFatal()) return;
  tZorbelKRX9Bus& bus = chipset_.bus();
  tBrdServices* const boardServices =
      chipset_.layout().boardServices.isPresent() ? bus.getBrdServices(status) : nullptr;
  storage_.reset();  // an earlier one still has its ports claimed
  tStatus2 own;
  storage_ = tryMake<tVXNonVolatileMemory>(layout, *caps_, bus.getConfigPortHelper(), boardServices, simulated_, own);
  if (!storage_) setStatusCode(status, kMemoryFull);
  storageStatus_ = own.getCode();
}

void tPXIe_VXDriver::addStoragePools(tStatus2& status) {
  resources_.addPool<tEEPROMResourcePool>(tResourceName::kEEPROM, status, getEEPROM());
  if (auto* sensor = storage_->getTemperatureSensor()) {
    resources_.addExclusive(tResourceName::kTemperatureSensor, sensor, status);
  }
  if (auto* source = storage_->getCalibrationPWM()) resources_.addExclusive(tResourceName::kCalSource, source, status);
}

bool tPXIe_VXDriver::isFPGAConfigured() {
  if (simulated_ || !caps_->fpga.check) return true;
  return (chipset_.bus().getBridgeWindow()->read32(kFPGAStateRegister) & kFPGAConfigured) != 0;
}

void tPXIe_VXDriver::checkFPGAVersion(tStatus2& status) {
  if (status.isFatal() || simulated_ || !caps_->fpga.check) return;
  if (getDriverParameter(kIgnoreFPGAVersion, status) != 0 || status.isFatal()) return;
  const u32 loaded = getFPGAVersion(status);
  const u32 oldest = getFPGAOldestCompatibleVersion(status);
  const u32 minimum = getMinimumFPGAVersionOrZero();
  if (skipVersionCheck_ != 0) return;

  const u32 expected = caps_->fpga.expectedVersion;
  if (expected < oldest) {
    recordLoadFailure(kFPGATooNew, status);
  } else if (loaded < expected || loaded < minimum) {
    recordLoadFailure(kFPGATooOld, status);
  }
}

u32 tPXIe_VXDriver::getFPGAOldestCompatibleVersion(tStatus2& status) {
  tQelCommonRegMap* const common = getCommonBlock();
  return common != nullptr ? common->refreshReg0x08(status) : 0;
}

u32 tPXIe_VXDriver::getFPGAVersion(tStatus2& status) {
  tQelCommonRegMap* const common = getCommonBlock();
  return common != nullptr ? common->refreshReg0x04(status) : 0;
}

u32 tPXIe_VXDriver::getMinimumFPGAVersion(tStatus2& status) {
  return storage_ ? storage_->getMinimumFPGAVersion(status) : 0;
}

u32 tPXIe_VXDriver::getMinimumFPGAVersionOrZero() {
  tStatus2 own;
  const u32 minimum = getMinimumFPGAVersion(own);
  return own.isFatal() ? 0 : minimum;
}

tEEPROM* tPXIe_VXDriver::getEEPROM() { return storage_ ? &storage_->getEEPROM() : nullptr; }

void tPXIe_VXDriver::createRoutingNode(tRoutingFamily family, std::span<iRoutableResource* const> routables,
                                       tRoutableRegistrarBase* registrar, tStatus2& status) {
  if (status.isFatal()) return;
  routingFamily_ = family;
  registrar->enableTerminalFilter();
  createRoutingDeviceNode(family, deviceNode_, deviceGUID_, routables,
                          parseTerminalSetsMask(family, kControllerTerminalSets), status);
  registrar->disableTerminalFilter();
}

void tPXIe_VXDriver::publishResources(tStatus2& status) {
  publishControllerResources(status);
  publishFamilyResources(status);
}

void tPXIe_VXDriver::publishControllerResources(tStatus2& status) {
  tResourceList chipResources;
  chipset_.listResources(chipResources, status);
  chipResources.publish(*resourcePool_, deviceGUID_, status);
}

void tPXIe_VXDriver::close(tStatus2& status) {
  if (status.isFatal() || !open_) return;
  unpublishDevice(status);
  releaseHardware(status);
  if (status.isNotFatal()) open_ = false;
}

void tPXIe_VXDriver::closeForDestruction() {
  runDiscarded([&](tStatus2& own) { unpublishDevice(own); });
  runDiscarded([&](tStatus2& own) { releaseHardware(own); });
}

void tPXIe_VXDriver::unpublishDevice(tStatus2& status) {
  if (status.isFatal() || resourcePool_ == nullptr) return;
  if (hasLoadFailure()) withdrawResource(*resourcePool_, tRavik_GUIDIdentifier(deviceGUID_), status);
  withdrawResource(*resourcePool_, tGUIDIdentifier(deviceGUID_), status);
}

void tPXIe_VXDriver::releaseHardware(tStatus2& status) {
  if (status.isFatal()) return;
  loadFailure_.reset();
  runTeardownSteps(status);
}

void tPXIe_VXDriver::runTeardownSteps(tStatus2& status) {
  chipset_.detachInterrupt(status);
  if (accessorySet_) accessorySet_->link.communicator = nullptr;
  runMerged(status, [&](tStatus2& step) { removeRoutables(step); });
  runMerged(status, [&](tStatus2& step) { destroyResourcePools(step); });
  runMerged(status, [&](tStatus2& step) { destroyResources(step); });
  runMerged(status, [&](tStatus2& step) { shutdownTimingController(step); });
  holdsHardware_ = false;
}

void tPXIe_VXDriver::discardFailedOpen() {
  if (!holdsHardware_) return;
  // A load failure stays published; everything else was withdrawn when it was recorded.
  if (!hasLoadFailure()) runDiscarded([&](tStatus2& own) { unpublishDevice(own); });
  runDiscarded([&](tStatus2& own) { runTeardownSteps(own); });
}

void tPXIe_VXDriver::removeRoutables(tStatus2& status) {
  if (const auto family = std::exchange(routingFamily_, std::nullopt)) {
    tStatus2 removal;
    removeRoutingDeviceNode(*family, deviceGUID_, removal);
    // Only Eskarel's callers are told that the node had gone already.
    if (removal.getCode() != kDeviceNotRoutedWarning || *family == tRoutingFamily::kEskarel)
      mergeStatus(status, removal);
  }
  routables_.clear();
}

void tPXIe_VXDriver::destroyResourcePools(tStatus2&) { resources_.clear(); }

void tPXIe_VXDriver::shutdownTimingController(tStatus2& status) { chipset_.shutDown(status); }

void tPXIe_VXDriver::reset(bool withReboot, tStatus2& status) {
  if (!withReboot) checkState(status);
  if (!requireCaps(status)) return;
  const u32 fpgaVersion = caps_->fpga.check ? getFPGAVersion(status) : 0;
  // A simulated device has no FPGA whose version could be too old: its version reads 0 from plain memory.
  const bool mayReboot = simulated_ || fpgaVersion >= caps_->fpga.rebootMinimumVersion;
  if (withReboot && mayReboot && status.isNotFatal()) prepareForReboot(status);
  close(status);
  if (status.isFatal()) return;
  discardFailedOpen();

  if (withReboot) {
    failed_ = false;
    failurePending_ = false;
    if (!mayReboot) {
      removed_ = true;
      recordLoadFailure(kDeviceRemoved, status);
      setTStatus2(status, kDeviceRemoved, {kSource, 704});
      return;
    }
    rebootZorbel(simulated_, *deviceNode_, caps_->fpga.rebootOption, status);
  }
  if (status.isNotFatal()) open(status);
  reportLoadFailure(status);
}

bool tPXIe_VXDriver::requireCaps(tStatus2& status) const {
  if (caps_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return status.isNotFatal();
}

void tPXIe_VXDriver::recordLoadFailure(i32 code, tStatus2& status) {
  if (status.isFatal() || hasLoadFailure() || code == kSuccess) return;
  if (resourcePool_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  unpublishDevice(status);
  auto pool = make<tDriverLoadFailureResourcePool>(status, code);
  if (status.isFatal()) return;
  resourcePool_->addResource(tRavik_GUIDIdentifier(deviceGUID_), pool.get(), status);
  // A pool that no task can meet would make the next open skip the hardware and hide the reason.
  if (status.isNotFatal()) loadFailure_ = std::move(pool);
}

void tPXIe_VXDriver::reportLoadFailure(tStatus2& status) {
  if (hasLoadFailure()) loadFailure_->reserve(nullptr, status);
}

bool tPXIe_VXDriver::checkState(tStatus2& status) {
  if (removed_) setTStatus2(status, kDeviceRemoved, {kSource, 447});
  if (!open_) setTStatus2(status, kDeviceNotAvailable, {kSource, 452});
  if (failed_) setTStatus2(status, kDeviceFailed, {kSource, 457});
  if (failurePending_) reportLoadFailure(status);
  return status.isNotFatal();
}

iAccCommunicator* tPXIe_VXDriver::admitAccessorySet(const tOrigin& origin, tStatus2& status) {
  tAccessoryManager* const manager = accessory_.getManager();
  if (manager != nullptr && !manager->isAccessoryUsable(status)) return nullptr;
  if (manager == nullptr || accessorySet_) setTStatus2(status, kBadPointer, origin);
  return status.isFatal() ? nullptr : &manager->getCommunicator();
}

void tPXIe_VXDriver::withdrawAccessorySet(tStatus2& status) {
  if (accessorySet_) accessorySet_->resources.withdraw(*resourcePool_, deviceGUID_, status);
  // Its pools must not go while the global pool may still hold them.
  if (status.isNotFatal()) accessorySet_.reset();
}

}  // namespace nQelVarnel100
