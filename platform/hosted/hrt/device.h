#pragma once

#include <qel/hrt/device.h>

#include <map>

#include "platform/hosted/kernel/device_bus.h"

namespace hosted {

struct tDeviceDescription {
  u32 kind = kPciDeviceKind;
  std::map<u32, u32> properties;  // by tDeviceProperty; all others read 0
  std::map<u32, i32> unreadable;  // properties whose read fails with this code
  u32 barSize = 0x100000;
};

/// A device in the machine: while it exists it has a node in the device tree, a BAR and an interrupt line.
class tDevice final : public iDevice, private iPlatformDevice {
 public:
  /// The hardware must outlive the device, and can be called from here on. A simulated device has none.
  explicit tDevice(tDeviceDescription description, iHardware* hardware = nullptr);
  ~tDevice();

  tDeviceHandle handle() const { return handle_; }
  u64 barAddress() const { return slot_.barAddress(); }
  void setProperty(u32 property, u32 value);

  /// Sends one interrupt whatever the hardware's line shows. It stays latched until it can be delivered, and is spent
  /// even if the check callback does not claim it.
  void raiseInterrupt() { slot_.raiseInterrupt(); }
  bool isInterruptConnected() const { return slot_.isConnected(); }

  u32 getKind(u32 key, i32* status) override;
  u32 getProperty(u32 property, i32* status) override;
  iPlatformDevice* acquirePlatformDevice(i32* status) override;
  void releasePlatformDevice(iPlatformDevice*& device, i32* status) override;

 private:
  u64 getAddress(u32 bar, u32 space, u32 form, i32* status) override;
  u64 connectInterrupt(u32 interrupt, u32 mode, iInterruptCheckCallback* check, iInterruptServiceCallback* service,
                       i32* status) override;
  void disconnectInterrupt(u64* handle, i32* status) override;

  tDeviceDescription description_;
  tBusSlot slot_;
  tDeviceHandle handle_;
};

void setDeviceTreeAvailable(bool available);

}  // namespace hosted
