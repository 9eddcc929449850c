#pragma once

#include "frame/physical_value.h"
#include "storage/eeprom_device.h"

namespace nQelPellam100 {

// The identifiers that user mode knows the contents by.

inline constexpr u32 kSecondCalibrationSection = 14693;  // only some modules have it
inline constexpr u32 kCalibrationSection = 14694;

// Fields of a calibration section.
inline constexpr u32 kFirstHeaderField = 14687;
inline constexpr u32 kSecondHeaderField = 14688;
inline constexpr u32 kThirdHeaderField = 14689;
inline constexpr u32 kChannelWordsField = 15914;
inline constexpr u32 kChannelBytesField = 16140;

// The fields of 16-bit units, in the order of their block.
inline constexpr u32 kFirstWordField = 14692;
inline constexpr u32 kSecondWordField = 14691;
inline constexpr u32 kThirdWordField = 14690;

// Kinds of per-channel record.
inline constexpr u32 kFirstRecordKind = 1;
inline constexpr u32 kSecondRecordKind = 2;

// Areas of a flash.
inline constexpr u32 kDirectFlashArea = 0;
inline constexpr u32 kCustomInformationArea = 1;
inline constexpr u32 kSingleCopyArea = 2;

/// The address or size of something that the store does not have.
inline constexpr u32 kNotInStore = 0xFFFFFFFF;

/// Names one calibration value of one channel: by its index, or by its range when the index is 0.
struct tChannelField {
  u32 code = 0;
  u32 kind = 0;
  u32 channel = 0;
  const tPhysicalRange* range = nullptr;
  u32 index = 0;
};

struct tFieldLocation {
  u32 address = 0;
  u32 size = 0;

  friend bool operator==(const tFieldLocation&, const tFieldLocation&) = default;
};

/// Where the sections and the word fields lie in a store.
struct tContentLayout {
  u32 secondCalibrationStart = 0;
  u32 calibrationStart = 0;
  u32 wordBlockStart = 0;
  u32 thirdWordFieldStart = 0;
  u32 secondCalibrationSize = 0;
  u32 calibrationSize = 0;
  u32 thirdWordFieldOffset = 0;
  u32 thirdWordFieldSize = 0;
  u32 layoutWord = 0;
};

/// Turns identifiers into addresses. Under an error, its own or an earlier one, a query answers zeros.
class iEEPROMContentMap {
 public:
  virtual ~iEEPROMContentMap() = default;

  /// A module's map takes only the layout word from its caller, and the rest from its store.
  virtual void loadLayout(const tContentLayout& layout, tStatus2& status) = 0;

  /// While addressing is relative, which it is at first, field addresses include the selected section's start.
  virtual void setRelativeAddressing(bool relative, tStatus2& status) = 0;
  virtual bool getRelativeAddressing(tStatus2& status) const = 0;
  virtual void selectSection(u32 section, tStatus2& status) = 0;
  virtual u32 getSelectedSection(tStatus2& status) const = 0;

  virtual tFieldLocation locateChannelField(const tChannelField& field, tStatus2& status) const = 0;
  virtual tFieldLocation locateField(u32 field, tStatus2& status) const = 0;
  virtual tFieldLocation locateWordField(u32 field, tStatus2& status) const = 0;
  virtual tFieldLocation locateSubField(u32 kind, u32 index, tStatus2& status) const = 0;

  /// Any identifier but the second calibration section's means the calibration section.
  virtual u32 getSectionAddress(u32 section, tStatus2& status) const = 0;
  virtual u32 getSectionSize(u32 section, tStatus2& status) const = 0;

  /// kNotInStore and kNotSupported for an area that the map does not know.
  virtual u32 getAreaAddress(u32 area, tStatus2& status) const = 0;
  virtual u32 getAreaSize(u32 area, tStatus2& status) const = 0;

  /// On the 8535, the signature that an FPGA image must end in.
  virtual u32 getLayoutWord(tStatus2& status) const = 0;
  virtual u32 getByteOrder(tStatus2& status) const = 0;

  // Queries that user mode can make, and that no store of these modules has an answer to.
  virtual void readLayoutBlock(tBytes /*block*/, tStatus2& /*status*/) const {}
  virtual u32 getReservedWord(tStatus2& /*status*/) const { return 0; }
  virtual void readReservedWord(u32& /*word*/, tStatus2& /*status*/) const {}
};

}  // namespace nQelPellam100
