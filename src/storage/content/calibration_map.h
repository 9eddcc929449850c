#pragma once

#include "frame/caps/device_caps.h"
#include "storage/content/content_map.h"

namespace nQelPellam100 {

/// The content map of the calibration format, and the base of the modules' maps. What it does not know is kBadSelector.
class tVelCalEEPROMContentMap : public iEEPROMContentMap {
 public:
  /// Of a simulated store any address will do, even one in a section that does not exist.
  explicit tVelCalEEPROMContentMap(const tDeviceCaps& caps, bool simulated = false)
      : caps_(caps), simulated_(simulated) {}

  void loadLayout(const tContentLayout& layout, tStatus2& status) override;
  void setRelativeAddressing(bool relative, tStatus2& status) override;
  bool getRelativeAddressing(tStatus2& /*status*/) const override { return relative_; }
  void selectSection(u32 section, tStatus2& status) override;
  u32 getSelectedSection(tStatus2& /*status*/) const override { return selectedSection_; }

  tFieldLocation locateChannelField(const tChannelField& field, tStatus2& status) const override;
  tFieldLocation locateField(u32 field, tStatus2& status) const override;
  tFieldLocation locateWordField(u32 field, tStatus2& status) const override;
  tFieldLocation locateSubField(u32 kind, u32 index, tStatus2& status) const override;

  u32 getSectionAddress(u32 section, tStatus2& status) const override;
  u32 getSectionSize(u32 section, tStatus2& status) const override;
  u32 getAreaAddress(u32 area, tStatus2& status) const override;
  u32 getAreaSize(u32 area, tStatus2& status) const override;
  u32 getLayoutWord(tStatus2& status) const override;
  u32 getByteOrder(tStatus2& /*status*/) const override { return kStoredOrder; }

 protected:
  /// One value of a record, by its field code.
  struct tRecordField {
    u32 code;
    tFieldLocation location;
  };
  /// A range record's two values.
  static constexpr tRecordField kRangeRecord[] = {{17, {0, 4}}, {18, {4, 4}}};

  /// Reports an error from the given file word, and answers the location that goes with it.
  static tFieldLocation refuse(i32 code, const char* source, tStatus2& status, u32 line = __builtin_LINE());
  /// Where a value lies, given where its record does.
  static tFieldLocation locateInRecord(std::span<const tRecordField> record, u32 recordOffset, u32 code,
                                       const char* source, tStatus2& status);

  /// Makes an offset in a section what the caller gets; kBadState if the selected section does not exist.
  tFieldLocation adjust(tFieldLocation location, tStatus2& status) const;
  /// The section offset behind the first-kind records.
  u32 channelRecordsEnd() const;
  void setWordBlock(u32 start);

  const tDeviceCaps& caps_;
  const bool simulated_;
  tContentLayout layout_ = {kNotInStore, kNotInStore, kNotInStore, kNotInStore};
  u32 selectedSection_ = kSecondCalibrationSection;
  bool relative_ = true;
};

}  // namespace nQelPellam100
