/*
 * Simulates devices that driver code finds through a device tree. A device enters the tree when
 * constructed and leaves it when destroyed, and lookups in between go by handle under the hardware
 * lock. Platform references and interrupt connections are recorded as tracked resources, so each
 * release must name the same object and label as its acquisition.
 */
#include "platform/hosted/hrt/device.h"

#include <utility>

#include "platform/hosted/hrt/status_word.h"
#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

constexpr char kReference[] = "platform device";
constexpr char kConnection[] = "interrupt connection";

/// Guarded by the hardware lock.
struct tDeviceTree final : iDeviceTree {
  iDevice* getDevice(tDeviceHandle handle, i32* status) override {
    if (holdsError(status)) return nullptr;
    const auto lock = lockHardware();
    if (const auto found = nodes.find(handle); found != nodes.end()) return found->second;
    report(status, kResourceNotFound);
    return nullptr;
  }

  std::map<tDeviceHandle, iDevice*> nodes;
  tDeviceHandle lastHandle = 0;
  std::atomic<bool> available = true;
};

tDeviceTree& tree() { return immortal<tDeviceTree>(); }

// A reset restores availability only; nodes stay until their devices are destroyed, and handle
// numbering goes on.
const tResetHook resetHook([] { setDeviceTreeAvailable(true); });

}  // namespace

// Affects later getDeviceTree calls, which then return null; a tree pointer obtained earlier still
// works.
void setDeviceTreeAvailable(bool available) { tree().available = available; }

tDevice::tDevice(tDeviceDescription description, iHardware* hardware)
    : description_(std::move(description)), slot_(hardware, description_.barSize) {
  const auto lock = lockHardware();
  // Handles start at 1, which leaves 0 free to mean a failed or absent connection.
  handle_ = ++tree().lastHandle;
  tree().nodes[handle_] = this;
}

tDevice::~tDevice() {
  const auto lock = lockHardware();
  tree().nodes.erase(handle_);
}

void tDevice::setProperty(u32 property, u32 value) {
  const auto lock = lockHardware();
  description_.properties[property] = value;
}

u32 tDevice::getKind(u32 key, i32* status) {
  if (holdsError(status)) return 0;
  if (key == kDeviceKindKey) return description_.kind;
  report(status, kBadSelector);
  return 0;
}

u32 tDevice::getProperty(u32 property, i32* status) {
  if (holdsError(status)) return 0;
  const auto lock = lockHardware();
  // A listed failure wins over a value stored for the same property.
  if (const auto failure = description_.unreadable.find(property); failure != description_.unreadable.end()) {
    report(status, failure->second);
    return 0;
  }
  // The lookup inserts a zero for a missing property, so even this read changes the map and needs
  // the lock.
  return description_.properties[property];
}

iPlatformDevice* tDevice::acquirePlatformDevice(i32* status) {
  if (holdsError(status)) return nullptr;
  iPlatformDevice* device = this;
  trackResource(device, kReference);
  return device;
}

// Clears the caller's pointer, so a second release through the same variable does nothing.
void tDevice::releasePlatformDevice(iPlatformDevice*& device, i32*) {
  if (device != nullptr) untrackResource(std::exchange(device, nullptr), kReference);
}

u64 tDevice::getAddress(u32 bar, u32 space, u32 form, i32* status) {
  if (holdsError(status)) return 0;
  if (bar == kRegisterBar && space == kMemorySpace && form == kPhysicalAddress) return barAddress();
  report(status, kBadSelector);
  return 0;
}

u64 tDevice::connectInterrupt(u32, u32, iInterruptCheckCallback* check, iInterruptServiceCallback* service,
                              i32* status) {
  if (holdsError(status)) return 0;
  requirePassiveLevel("connection of an interrupt");
  if (check == nullptr || service == nullptr) {
    report(status, kBadPointer);
    return 0;
  }
  // Tracking follows only after the slot accepts the callbacks, so a refused connection leaves no
  // record behind.
  if (!slot_.connect(*check, *service)) {
    report(status, kResourceReserved);
    return 0;
  }
  trackResource(this, kConnection);
  // The device's own handle doubles as the connection handle, which is what disconnectInterrupt
  // compares against.
  return handle_;
}

void tDevice::disconnectInterrupt(u64* handle, i32*) {
  // At the wrong interrupt level the handle keeps its value and the connection stays.
  if (*handle == 0 || !requirePassiveLevel("disconnection of an interrupt")) return;
  // The caller's handle is zeroed even when it proves foreign; the slot then stays connected.
  if (std::exchange(*handle, 0) != handle_) return reportViolation("disconnection with a foreign handle");
  if (untrackResource(this, kConnection)) slot_.disconnect();
}

}  // namespace hosted

iDeviceTree* iDeviceTree::getDeviceTree() { return hosted::tree().available ? &hosted::tree() : nullptr; }
