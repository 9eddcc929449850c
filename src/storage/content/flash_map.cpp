#include "storage/content/flash_map.h"

#include "storage/content/calibration_format.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tPXIe_VXBaseNonVolatileContentMap";

using tMap = tPXIe_VXBaseNonVolatileContentMap;

std::optional<tRegionID> regionOfArea(u32 area) {
  if (area == kCustomInformationArea) return tRegionID::kCustomInformation;
  if (area == kSingleCopyArea) return tRegionID::kSingleCopy;
  return std::nullopt;
}

}  // namespace

tFieldLocation tMap::locateRegion(tRegionID id, tStatus2& status) const {
  const tCachedRegion* region = flash_.findRegion(id, status);
  return region != nullptr ? tFieldLocation{kImageAddress | region->dataStart(), region->size} : tFieldLocation{};
}

void tMap::loadLayout(const tContentLayout& layout, tStatus2& status) {
  flash_.setReadMode(status);
  const u32 layoutWord = format_.layoutWordInFlash
                             ? readNumber<u32>(flash_, flash_.getLayoutWordAddress(status), status)
                             : layout.layoutWord;
  const tFieldLocation calibration = locateRegion(tRegionID::kCalibration, status);
  const tFieldLocation wordBlock = locateRegion(tRegionID::kWordBlock, status);
  const tFieldLocation second =
      caps_.hasSecondCalibration ? locateRegion(tRegionID::kSecondCalibration, status) : tFieldLocation{kNotInStore, 0};
  // The zeros of a failed lookup are addresses too: those of the flash's description.
  if (status.isFatal()) return;

  layout_.calibrationStart = calibration.address;
  layout_.calibrationSize = calibration.size;
  layout_.secondCalibrationStart = second.address;
  layout_.secondCalibrationSize = second.size;
  setWordBlock(wordBlock.address);
  layout_.layoutWord = layoutWord;
}

tFieldLocation tMap::locateChannelField(const tChannelField& field, tStatus2& status) const {
  using enum tFlashContentFormat::tChannelTable;
  switch (format_.channelTable) {
    case kRecords:
      return tVelCalEEPROMContentMap::locateChannelField(field, status);
    case kBrisa:
      return locateBrisaField(field, status);
    case kIlvar:
      return locateIlvarField(field, status);
    case kNone:
      break;
  }
  return refuse(kNotSupported, kSource, status);
}

tFieldLocation tMap::locateBrisaField(const tChannelField& field, tStatus2& status) const {
  static constexpr char kBrisaSource[] = "tBrisaNonVolatileContentMap";
  constexpr u32 kChannels = 3;
  constexpr u32 kFirstIndex = 2;
  constexpr u32 kRecordsPerChannel = 7;

  if (field.channel >= kChannels || field.index < kFirstIndex || field.index >= kFirstIndex + kRecordsPerChannel) {
    return refuse(kBadSelector, kBrisaSource, status);
  }
  const u32 record = kRecordsPerChannel * field.channel + (field.index - kFirstIndex);
  const tFieldLocation location =
      locateInRecord(kRangeRecord, kSectionHeaderSize + kRangeRecordSize * record, field.code, kBrisaSource, status);
  if (relative_ && selectedSection_ == kSecondCalibrationSection) return refuse(kBadState, kBrisaSource, status);
  return adjust(location, status);
}

tFieldLocation tMap::locateIlvarField(const tChannelField& field, tStatus2& status) const {
  static constexpr char kIlvarSource[] = "tIlvarNonVolatileContentMap";
  static constexpr tRecordField kRecord[] = {{10, {0, 4}}, {11, {4, 4}}};
  constexpr u32 kChannels = 8;
  constexpr u32 kRecordSize = 16;

  if (field.channel >= kChannels) return refuse(kBadSelector, kIlvarSource, status);
  const tFieldLocation value = locateInRecord(kRecord, kRecordSize * field.channel, field.code, kIlvarSource, status);
  const tFieldLocation region = locateRegion(tRegionID::kSingleCopy, status);
  return status.isFatal() ? tFieldLocation{} : tFieldLocation{region.address + value.address, value.size};
}

tFieldLocation tMap::locateField(u32 field, tStatus2& status) const {
  if (field != kChannelBytesField || !format_.hasChannelBytes)
    return tVelCalEEPROMContentMap::locateField(field, status);
  return adjust({channelRecordsEnd() + u32{sizeof(u32)} * caps_.channelCount, caps_.channelCount}, status);
}

tFieldLocation tMap::locateSubField(u32 /*kind*/, u32 /*index*/, tStatus2& status) const {
  return refuse(kNotSupported, kSource, status);
}

u32 tMap::getAreaAddress(u32 area, tStatus2& status) const {
  if (area == kDirectFlashArea) return flash_.getDirectAreaAddress(status);
  const auto region = regionOfArea(area);
  return region ? locateRegion(*region, status).address : tVelCalEEPROMContentMap::getAreaAddress(area, status);
}

u32 tMap::getAreaSize(u32 area, tStatus2& status) const {
  if (area == kDirectFlashArea) return flash_.getDirectAreaSize(status);
  const auto region = regionOfArea(area);
  return region ? locateRegion(*region, status).size : tVelCalEEPROMContentMap::getAreaSize(area, status);
}

}  // namespace nQelPellam100
