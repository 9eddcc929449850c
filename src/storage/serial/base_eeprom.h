#pragma once

#include <array>

#include "storage/description_tree.h"
#include "storage/serial/memory_cache.h"

namespace nQelPellam100 {

/// The timing controller's serial EEPROM without its hardware: a copy of the whole part, and the three sections in it
/// that each lie between a length word and a CRC. A CRC that does not match is only a warning.
class tBaseKRX9EEPROM : public iEEPROMDevice {
 public:
  enum tSectionIndex : u32 { kSecondCalibration = 0, kCalibration = 1, kWordBlock = 2 };

  /// A section's data.
  struct tSection {
    u32 start = 0;
    u32 size = 0;

    u32 end() const { return start + size; }
  };

  /// Finds the sections.
  virtual void initialize(tStatus2& status);
  virtual void checkSectionCRCs(tStatus2& status) = 0;

  void readValue(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) override;
  void writeValue(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) override;

  bool isSimulated() const { return simulated_; }
  tSection getSection(tSectionIndex index) const { return sections_[index]; }

  // These work on the copy. An index that names no section is kBadSelector.
  u32 getSectionCRCAddress(u32 index, tStatus2& status) const;
  u16 computeSectionCRC(u32 index, tStatus2& status) const;
  void verifySectionCRC(u32 index, tStatus2& status) const;
  void verifySectionCRCsInRange(u32 address, u32 length, tStatus2& status) const;

 protected:
  static constexpr std::array<tSectionIndex, 3> kAddressOrder = {kCalibration, kSecondCalibration, kWordBlock};
  /// What a length or a CRC reads that was never written.
  static constexpr u16 kBlank = 0xFFFF;

  tBaseKRX9EEPROM(const tDeviceCaps& caps, bool simulated, tStatus2& status);

  bool keepsCRCs(const tStatus2& status) const;
  u16 getStoredCRC(u32 index, tStatus2& status) const;
  /// The sections that a range touches or ends just before; none until the CRCs were found written at start-up.
  std::span<const tSectionIndex> sectionsInRange(u32 address, u32 length) const;

  static u32 lastOf(u32 address, size_t length) { return static_cast<u32>(address + length - 1); }

  const bool simulated_;
  tMemoryCache cache_;
  bool crcChecked_ = false;

 private:
  bool hasSection(u32 index, tStatus2& status) const;
  void readSections(tStatus2& status);

  const tDeviceCaps& caps_;
  bool sectionsFound_ = false;
  u32 protectedStart_ = 0;
  std::array<tSection, 3> sections_{};
};

}  // namespace nQelPellam100
