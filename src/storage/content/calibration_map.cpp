/*
 * Works out where calibration data lies in the store: it turns a field code, with a channel, range
 * or index where needed, into an address and a size. Fields of a calibration section are first
 * located from the section's start and then pass through adjust, which adds the selected section's
 * address if relative_ is set. Word fields and sub-fields skip that step, as their addresses do
 * not depend on the section. The layout must be loaded and the section selected before section
 * fields are asked for. A refusal sets the status and answers an empty location.
 */
#include "storage/content/calibration_map.h"

#include <iterator>
#include <limits>

#include "storage/content/calibration_format.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tVelCalEEPROMContentMap";

constexpr u64 kAddressLimit = std::numeric_limits<u32>::max();

// A range symmetric about zero, both ends sharing the exponent: volts(200, -3) runs from -200 to
// 200 at exponent -3.
constexpr tPhysicalRange volts(i32 value, i16 exponent) {
  return {{-value, exponent, kUnitVolts}, {value, exponent, kUnitVolts}};
}

/// In the order of their records.
constexpr tPhysicalRange kRanges[kFirstKind.rangeCount] = {
    volts(10, 0), volts(5, 0), volts(2, 0), volts(1, 0), volts(500, -3), volts(200, -3), volts(100, -3),
};

/// By index, then by kind; there is no kind 1.
constexpr u32 kSubFieldBase = 0x380;
// Each entry is an offset from kSubFieldBase and a size, and size 0 marks a missing one. Indices 1
// and 2 share their locations for kinds 3 and 4.
constexpr tFieldLocation kSubFields[][5] = {
    {{20, 4}, {}, {12, 4}, {19, 1}, {11, 1}},
    {{63, 1}, {}, {35, 1}, {61, 1}, {33, 1}},
    {{62, 1}, {}, {34, 1}, {61, 1}, {33, 1}},
};

// The position found is also the number of the range record. Only the kind's own count is
// searched, so the second kind knows the first four ranges and refuses volts(500, -3). A null
// range is refused too; the 0 then returned means nothing without the status.
u32 findRange(const tPhysicalRange* range, const tRecordKind& kind, tStatus2& status) {
  for (u32 i = 0; range != nullptr && i < kind.rangeCount && status.isNotFatal(); ++i) {
    if (comparePhysicalValues(*range, kRanges[i], status)) return i;
  }
  setTStatus2(status, kBadSelector, {kSource, __LINE__});
  return 0;
}

}  // namespace

tFieldLocation tVelCalEEPROMContentMap::refuse(i32 code, const char* source, tStatus2& status, u32 line) {
  setTStatus2(status, code, {source, line});
  return {};
}

tFieldLocation tVelCalEEPROMContentMap::locateInRecord(std::span<const tRecordField> record, u32 recordOffset, u32 code,
                                                       const char* source, tStatus2& status) {
  for (const tRecordField& field : record) {
    // Under a fatal status no field matches, so an earlier failure, such as that of findRange,
    // ends in a refusal and not in a plausible address.
    if (field.code == code && status.isNotFatal()) return {recordOffset + field.location.address, field.location.size};
  }
  return refuse(kBadSelector, source, status);
}

tFieldLocation tVelCalEEPROMContentMap::adjust(tFieldLocation location, tStatus2& status) const {
  const u32 start = relative_ ? getSectionAddress(selectedSection_, status) : 0;
  if (!simulated_) {
    if (start == kNotInStore) return refuse(kBadState, kSource, status);
    // Summed in 64 bits, because a 32-bit sum could wrap to a low address: 0xFFFFFFF0 + 16 + 4
    // would come out as 4.
    if (u64{start} + location.address + location.size > kAddressLimit) return refuse(kBadSelector, kSource, status);
  }
  return status.isFatal() ? tFieldLocation{} : tFieldLocation{start + location.address, location.size};
}

u32 tVelCalEEPROMContentMap::channelRecordsEnd() const {
  return kSectionHeaderSize + kFirstKindRecordSize * caps_.channelCount;
}

// Three fields of 10 bytes lie end to end: a block at 0x100 has them at 0x100, 0x10A and 0x114.
// The third is also kept with a start and size of its own, which locateWordField uses, so these
// must change together with the block's start.
void tVelCalEEPROMContentMap::setWordBlock(u32 start) {
  layout_.wordBlockStart = start;
  layout_.thirdWordFieldOffset = 2 * kWordFieldSize;
  layout_.thirdWordFieldStart = start + layout_.thirdWordFieldOffset;
  layout_.thirdWordFieldSize = kWordFieldSize;
}

// A layout is taken whole or not at all; under a fatal status the previous one stays.
void tVelCalEEPROMContentMap::loadLayout(const tContentLayout& layout, tStatus2& status) {
  if (status.isNotFatal()) layout_ = layout;
}

void tVelCalEEPROMContentMap::setRelativeAddressing(bool relative, tStatus2& status) {
  if (status.isNotFatal()) relative_ = relative;
}

void tVelCalEEPROMContentMap::selectSection(u32 section, tStatus2& status) {
  if (status.isNotFatal()) selectedSection_ = section;
}

tFieldLocation tVelCalEEPROMContentMap::locateChannelField(const tChannelField& field, tStatus2& status) const {
  static constexpr tRecordField kIndexRecord[] = {
      {19, {0, 1}}, {18, {1, 4}}, {17, {5, 4}}, {16, {9, 4}}, {15, {13, 4}}};

  if (field.kind != kFirstRecordKind && field.kind != kSecondRecordKind) return refuse(kBadSelector, kSource, status);
  const bool first = field.kind == kFirstRecordKind;
  const tRecordKind& kind = first ? kFirstKind : kSecondKind;
  // Index 0 asks for a range record, and index records count from 1, so an index equal to
  // indexCount is still valid.
  if (field.index > kind.indexCount) return refuse(kBadSelector, kSource, status);

  // In a first-kind record, index 2 with code 17 gives 17 * 1 + 5 = 22. Index 0 with volts(1, 0),
  // the range at position 3, starts its record at 68 + 8 * 3 = 92.
  const tFieldLocation value =
      field.index != 0
          ? locateInRecord(kIndexRecord, kIndexRecordSize * (field.index - 1), field.code, kSource, status)
          : locateInRecord(kRangeRecord, kind.rangesOffset() + kRangeRecordSize * findRange(field.range, kind, status),
                           field.code, kSource, status);

  // The channel comes from user mode. How many second-kind records there are, only the section's size tells.
  const u64 offset =
      (first ? kSectionHeaderSize : channelRecordsEnd()) + u64{field.channel} * kind.size() + value.address;
  // For channel 2 of the first kind, an address of 22 becomes 16 + 2 * 124 + 22 = 286. A section
  // size of 0 sets no bound of its own; the 32-bit limit then applies, so that the cast below
  // cannot cut a second-kind offset.
  const u32 sectionSize = getSectionSize(selectedSection_, status);
  const bool exists = first ? field.channel < caps_.channelCount
                            : offset + value.size <= (sectionSize != 0 ? sectionSize : kAddressLimit);
  if (!exists) return refuse(kBadSelector, kSource, status);
  return adjust({static_cast<u32>(offset), value.size}, status);
}

tFieldLocation tVelCalEEPROMContentMap::locateField(u32 field, tStatus2& status) const {
  // Built on each call because the last entry depends on the channel count: with 4 channels the
  // words start at 16 + 4 * 124 = 512 and take 16 bytes. Second-kind records would start at the
  // same place.
  const tRecordField section[] = {
      {kFirstHeaderField, {0, 8}},
      {kSecondHeaderField, {8, 4}},
      {kThirdHeaderField, {12, 4}},
      {kChannelWordsField, {channelRecordsEnd(), u32{sizeof(u32)} * caps_.channelCount}},
  };
  return adjust(locateInRecord(section, 0, field, kSource, status), status);
}

tFieldLocation tVelCalEEPROMContentMap::locateWordField(u32 field, tStatus2& status) const {
  const tRecordField store[] = {
      {kFirstWordField, {layout_.wordBlockStart, kWordFieldSize}},
      {kSecondWordField, {layout_.wordBlockStart + kWordFieldSize, kWordFieldSize}},
      {kThirdWordField, {layout_.thirdWordFieldStart, layout_.thirdWordFieldSize}},
  };
  const tFieldLocation location = locateInRecord(store, 0, field, kSource, status);
  // A store that failed to start has no block, and an address computed from none would wrap into its description.
  if (!simulated_ && layout_.wordBlockStart == kNotInStore) return refuse(kBadState, kSource, status);
  return location;
}

tFieldLocation tVelCalEEPROMContentMap::locateSubField(u32 kind, u32 index, tStatus2& status) const {
  // The bounds are tested before the table is indexed, and the size test then turns away the empty
  // entries. Index 1 with kind 2 gives 0x380 + 35 = 0x3A3.
  const bool known =
      index < std::size(kSubFields) && kind < std::size(kSubFields[0]) && kSubFields[index][kind].size != 0;
  if (!known || status.isFatal()) return refuse(kBadSelector, kSource, status);
  return {kSubFieldBase + kSubFields[index][kind].address, kSubFields[index][kind].size};
}

// A section number other than kSecondCalibrationSection, even an unknown one, answers for the
// first calibration section. getSectionSize chooses in the same way, so address and size belong
// together.
u32 tVelCalEEPROMContentMap::getSectionAddress(u32 section, tStatus2& status) const {
  if (status.isFatal()) return 0;
  return section == kSecondCalibrationSection ? layout_.secondCalibrationStart : layout_.calibrationStart;
}

u32 tVelCalEEPROMContentMap::getSectionSize(u32 section, tStatus2& status) const {
  if (status.isFatal()) return 0;
  return section == kSecondCalibrationSection ? layout_.secondCalibrationSize : layout_.calibrationSize;
}

u32 tVelCalEEPROMContentMap::getAreaAddress(u32 /*area*/, tStatus2& status) const {
  return setTStatus2(status, kNotSupported, {kSource, __LINE__}) ? kNotInStore : 0;
}

u32 tVelCalEEPROMContentMap::getAreaSize(u32 /*area*/, tStatus2& status) const {
  return setTStatus2(status, kNotSupported, {kSource, __LINE__}) ? kNotInStore : 0;
}

u32 tVelCalEEPROMContentMap::getLayoutWord(tStatus2& status) const { return status.isFatal() ? 0 : layout_.layoutWord; }

}  // namespace nQelPellam100
