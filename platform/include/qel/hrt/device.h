#pragma once

#include <qel/types.h>

// The device tree. Status words are optional; under an error a query does nothing and answers 0 or null.

/// How the framework names a device to its driver.
using tDeviceHandle = u32;

class iInterruptCheckCallback {
 public:
  virtual ~iInterruptCheckCallback() = default;
  /// Runs at the device's level; true claims the interrupt.
  virtual bool call() = 0;
};

class iInterruptServiceCallback {
 public:
  virtual ~iInterruptServiceCallback() = default;
  /// Runs at dispatch level after a claimed interrupt.
  virtual u32 call() = 0;
};

/// The hardware behind a device node.
class iPlatformDevice {
 public:
  // The address query that names the physical address of the register BAR.
  static constexpr u32 kRegisterBar = 0;
  static constexpr u32 kMemorySpace = 1;
  static constexpr u32 kPhysicalAddress = 2;

  static constexpr u32 kAnyInterrupt = 0x7FFFFFFF;
  static constexpr u32 kSharedInterrupt = 1;

  virtual u64 getAddress(u32 bar, u32 space, u32 form, i32* status) = 0;

  /// Answers a non-zero connection handle.
  virtual u64 connectInterrupt(u32 interrupt, u32 mode, iInterruptCheckCallback* check,
                               iInterruptServiceCallback* service, i32* status) = 0;
  /// Waits for running callbacks and clears the handle. Handle 0 is harmless.
  virtual void disconnectInterrupt(u64* handle, i32* status) = 0;

 protected:
  ~iPlatformDevice() = default;
};

inline constexpr u32 kDeviceKindKey = 2;
inline constexpr u32 kPciDeviceKind = 0x20706369;        // ' pci'
inline constexpr u32 kSimulatedDeviceKind = 0x2073696D;  // ' sim'

enum tDeviceProperty : u32 {
  kDeviceIdentifierProperty = 2,
  kDeviceLocationProperty = 3,
  kSubsystemIdentifierProperty = 19,
  kBusCapabilitiesProperty = 0x10000,
};

/// A node of the device tree.
class iDevice {
 public:
  virtual u32 getKind(u32 key, i32* status) = 0;
  virtual u32 getProperty(u32 property, i32* status) = 0;

  virtual iPlatformDevice* acquirePlatformDevice(i32* status) = 0;
  /// Clears the pointer. Null is harmless.
  virtual void releasePlatformDevice(iPlatformDevice*& device, i32* status) = 0;

 protected:
  ~iDevice() = default;
};

class iDeviceTree {
 public:
  /// Null while the tree is unavailable.
  static iDeviceTree* getDeviceTree();

  /// Null and kResourceNotFound for an unknown handle.
  virtual iDevice* getDevice(tDeviceHandle handle, i32* status) = 0;

 protected:
  ~iDeviceTree() = default;
};
