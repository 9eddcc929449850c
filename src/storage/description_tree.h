#pragma once

#include "frame/caps/device_caps.h"
#include "storage/eeprom_device.h"

// Every store describes itself in a list of nodes. One of them is a table that tells where the contents lie.
namespace nQelPellam100 {

/// The keys of that table. In the serial EEPROM, a first copy's key gives the one section of that name.
enum class tNodeKey : u16 {
  kLayoutWord = 2,
  kSingleCopyRegion = 48,
  kCalibrationA = 64,
  kCalibrationB = 65,
  kSecondCalibrationA = 66,
  kSecondCalibrationB = 67,
  kWordBlockA = 68,
  kWordBlockB = 69,
  kDirectAreaAddress = 80,
  kDirectAreaSize = 81,
  kCustomInformationA = 82,
  kCustomInformationB = 83,
  kMinimumFPGAVersion = 84,
  kLayoutWordAddress = 96,
};

/// Walks the node list. Both operations answer kNoNode after any failure.
class tZorbelRootNode {
 public:
  static constexpr u32 kNoNode = 0xFFFFFFFF;

  tZorbelRootNode(iEEPROMDevice& device, const tDeviceCaps& caps) : device_(device), storageBytes_(caps.storageBytes) {}

  u32 getFirstNodeAddress(tStatus2& status) const;
  /// kStorageFault when the list is broken, circular or has no such node.
  u32 findDeviceSpecificNode(tStatus2& status) const;

 private:
  iEEPROMDevice& device_;
  u32 storageBytes_;
};

/// The table of values by key, protected by a CRC. Nothing is cached: every lookup reads the device.
class tKRX9EEPROMDeviceSpecificNode {
 public:
  static constexpr u32 kAbsent = 0xFFFF;

  /// Puts the device into read mode. A node that fails its checks has no entries.
  tKRX9EEPROMDeviceSpecificNode(u32 address, iEEPROMDevice& device, const tDeviceCaps& caps, tStatus2& status);
  /// The node that the list leads to.
  static tKRX9EEPROMDeviceSpecificNode find(iEEPROMDevice& device, const tDeviceCaps& caps, tStatus2& status);

  /// The value of the first entry with this key, or kAbsent; 0 under an error.
  u32 getValue(tNodeKey key, tStatus2& status) const;

 private:
  u32 readWord(u32 address, tStatus2& status) const;

  iEEPROMDevice& device_;
  u32 entriesStart_ = 0;
  u32 entryCount_ = 0;
  u32 keyWidth_ = 0;
};

}  // namespace nQelPellam100
