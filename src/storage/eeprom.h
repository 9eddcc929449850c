#pragma once

#include "storage/content/content_map.h"
#include "storage/eeprom_device.h"

namespace nQelPellam100 {

/// The one way to a module's non-volatile store: a content map says where things lie, a device moves the bytes. It
/// owns neither; an operation that needs a missing one reports kBadPointer. Callers serialise access.
class tEEPROM : public tImplements<tEEPROM> {
 public:
  tEEPROM(iEEPROMContentMap* contentMap, iEEPROMDevice* device) : contentMap_(contentMap), device_(device) {}

  /// Has the map read its layout, once the store is up. May run again.
  virtual void load(tStatus2& status);
  bool isLoaded() const { return loaded_; }

  // The content map's operations.
  void readLayoutBlock(tBytes block, tStatus2& status);
  u32 getReservedWord(tStatus2& status);
  void readReservedWord(u32& word, tStatus2& status);
  void selectSection(u32 section, tStatus2& status);
  u32 getSelectedSection(tStatus2& status);
  u32 getSectionSize(u32 section, tStatus2& status);
  u32 getSectionAddress(u32 section, tStatus2& status);
  u32 getAreaAddress(u32 area, tStatus2& status);
  u32 getAreaSize(u32 area, tStatus2& status);

  // The device's operations.
  void setReadMode(tStatus2& status);
  void setWriteMode(tStatus2& status);
  void setIdleMode(tStatus2& status);
  void commit(tStatus2& status);
  void refresh(tStatus2& status);
  void reload(tStatus2& status);
  void eraseRange(u32 address, u32 length, tStatus2& status);
  void writeBytes(u32 address, tConstBytes bytes, tStatus2& status);
  void readBytes(u32 address, tBytes bytes, tStatus2& status);
  void writeValue(u32 address, tConstBytes bytes, tStatus2& status);
  void readValue(u32 address, tBytes bytes, tStatus2& status);
  /// Adjacent values; the buffer holds count × elementSize bytes.
  void readValues(u32 address, u8* buffer, u32 elementSize, u32 count, tStatus2& status);

  // Fields, which must be moved whole (kBadDataSize). The forms with "Bytes" go to the part, the others to its copy.
  void writeChannelCalibrationFieldBytes(const tChannelField& field, tConstBytes bytes, tStatus2& status);
  void readChannelCalibrationFieldBytes(const tChannelField& field, tBytes bytes, tStatus2& status);
  void writeChannelCalibrationField(const tChannelField& field, tConstBytes bytes, tStatus2& status);
  void readChannelCalibrationField(const tChannelField& field, tBytes bytes, tStatus2& status);
  void writeFieldBytesById(u32 field, tConstBytes bytes, tStatus2& status);
  void readFieldBytesById(u32 field, tBytes bytes, tStatus2& status);
  void writeFieldById(u32 field, tConstBytes bytes, tStatus2& status);
  void readFieldById(u32 field, tBytes bytes, tStatus2& status);

  // Fields of 16-bit units, of which the caller may move the first part only.

  /// Commits twice: the field reads 0xFFFF in its first unit until the new contents are in the part.
  void eraseAndWriteWordFieldById(u32 field, tConstBytes bytes, tStatus2& status);
  /// Fills the rest of the field with zeros, and leaves the commit to the caller.
  void writeWordFieldById(u32 field, tConstBytes bytes, tStatus2& status);
  void readWordFieldBytesById(u32 field, tBytes bytes, tStatus2& status);
  void readWordFieldById(u32 field, tBytes bytes, tStatus2& status);

  /// Copies the calibration section over the second one and commits.
  void copySection(tStatus2& status);

 private:
  using tRead = void (iEEPROMDevice::*)(u32, tBytes, u32, tStatus2&);

  /// The origins of a typed operation's two refusals.
  struct tLines {
    u32 missingPart;
    u32 badSize;
  };
  struct tWordField {
    u32 id;
  };

  bool hasMap(u32 line, tStatus2& status) const;
  bool hasDevice(u32 line, tStatus2& status) const;

  tFieldLocation locate(const tChannelField& field, tStatus2& status) const;
  tFieldLocation locate(u32 field, tStatus2& status) const;
  tFieldLocation locate(tWordField field, tStatus2& status) const;

  /// Every typed operation: locates the field, applies its size rule and hands the location to `move`.
  template <class tField, class tMove>
  void access(const tField& field, size_t length, tLines lines, tStatus2& status, tMove move);
  template <class tField, class tOperation, class tSpan>
  void moveWhole(const tField& field, tOperation operation, tSpan bytes, tLines lines, tStatus2& status);

  void readUnits(tWordField field, tRead read, tBytes bytes, tLines lines, tStatus2& status);
  /// Writes whole units over `length` bytes: the caller's bytes, then zeros.
  void writeUnits(u32 address, size_t length, tConstBytes bytes, tStatus2& status);

  iEEPROMContentMap* contentMap_;
  iEEPROMDevice* device_;
  u32 byteOrder_ = 0;
  bool loaded_ = false;
};

}  // namespace nQelPellam100
