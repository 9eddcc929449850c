#include "storage/flash/caching_strategy.h"

#include "storage/content/calibration_format.h"

namespace nQelPellam100 {
namespace {

constexpr char kCommonSource[] = "tPXIe_VXCachingStrategy";
constexpr char kDunmarSource[] = "tDunmarFlashCachingStrategy";

using tNode = tKRX9EEPROMDeviceSpecificNode;
using enum tRegionID;

constexpr u32 kUsualRegionCount = 4;

constexpr struct {
  tRegionID id;
  tNodeKey keyA;
  tNodeKey keyB;
  u32 defaultA = tNode::kAbsent;
  u32 defaultB = tNode::kAbsent;
} kCopyKeys[] = {
    {kCalibration, tNodeKey::kCalibrationA, tNodeKey::kCalibrationB},
    {kSecondCalibration, tNodeKey::kSecondCalibrationA, tNodeKey::kSecondCalibrationB},
    {kWordBlock, tNodeKey::kWordBlockA, tNodeKey::kWordBlockB},
    {kCustomInformation, tNodeKey::kCustomInformationA, tNodeKey::kCustomInformationB, 0xE000, 0xF000},
};

constexpr std::array kDunmarRegions = {kCalibration, kSecondCalibration, kWordBlock, kCustomInformation};

u32 dunmarSectionSize(const tDeviceCaps& caps) {
  constexpr u32 kSecondKindRecords = 4;  // whatever the channel count
  return kSectionHeaderSize + kFirstKindRecordSize * caps.channelCount + kSecondKindRecordSize * kSecondKindRecords;
}

/// The length of the current copy.
u32 chooseLength(const tCachedRegion& region, tBaseKRX9FlashEEPROM& flash, const char* source, tStatus2& status) {
  const auto a = flash.readCopyHeader(region.firstCopy, status);
  const auto b = flash.readCopyHeader(region.secondCopy, status);
  if (a && (!b || a->counter > b->counter)) return a->length;
  if (b) return b->length;
  setTStatus2(status, kStorageFault, {source, __LINE__});
  return 0;
}

/// Appends a region behind the last one.
void append(tRegionList& regions, tCachedRegion region, tStatus2& status) {
  region.imageStart = regions.empty() ? 0 : regions.back().imageEnd();
  regions.append(region, status, {kCommonSource, __LINE__});
}

u32 positionOf(tRegionID id, std::span<const tRegionID> ids, const char* source, tStatus2& status) {
  for (u32 i = 0; i < ids.size() && status.isNotFatal(); ++i) {
    if (ids[i] == id) return i;
  }
  setTStatus2(status, kNotSupported, {source, __LINE__});
  return iCachingStrategy::kNoRegion;
}

}  // namespace

tCachedRegion locateCopies(tRegionID id, const tNode& node, tStatus2& status) {
  const auto address = [&](tNodeKey key, u32 fallback) {
    const u32 value = node.getValue(key, status);
    return value == tNode::kAbsent ? fallback : value;
  };
  for (const auto& row : kCopyKeys) {
    if (row.id != id) continue;
    return {.firstCopy = address(row.keyA, row.defaultA),
            .secondCopy = address(row.keyB, row.defaultB),
            .hasTwoCopies = true};
  }
  setTStatus2(status, kNotSupported, {kCommonSource, __LINE__});
  return {};
}

// A simulated flash is never laid out, so kSizeFromFlash may still stand; the sum is meant to wrap then.
u32 tPXIe_VXCachingStrategy::imageSize(const tDeviceCaps& /*caps*/, tStatus2& /*status*/) const {
  return calibrationSize_ + kWordBlockSize + customInfoSize_ + singleCopySize_ + secondCalibrationSize_ +
         tCachedRegion::kImageOverhead * regionCount_;
}

void tPXIe_VXCachingStrategy::layoutRegions(tRegionList& regions, const tNode& node, tBaseKRX9FlashEEPROM& flash,
                                            const tDeviceCaps& caps, tStatus2& status) {
  // Both answer the region's size, or 0 if it was not added.
  const auto add = [&](tRegionID id, const tCachedRegion& region) -> u32 {
    append(regions, region, status);
    if (status.isFatal()) return 0;
    ids_[regionCount_++] = id;
    return region.size;
  };
  const auto addPair = [&](tRegionID id, u32 size) {
    tCachedRegion region = locateCopies(id, node, status);
    region.size = size == kSizeFromFlash ? chooseLength(region, flash, kCommonSource, status) : size;
    return add(id, region);
  };

  if (status.isFatal()) return;
  resetRegions(regions, status);
  regions.reserve(kUsualRegionCount, status, {kCommonSource, __LINE__});
  const u32 calibrationSize = addPair(kCalibration, calibrationSize_);
  if (status.isFatal()) return;
  calibrationSize_ = calibrationSize;
  addPair(kWordBlock, kWordBlockSize);
  customInfoSize_ = addPair(kCustomInformation, kSizeFromFlash);

  if (const u32 copy = node.getValue(tNodeKey::kSingleCopyRegion, status); copy != tNode::kAbsent) {
    if (const auto header = flash.readCopyHeader(copy, status)) {
      singleCopySize_ = add(kSingleCopy, {.size = header->length, .firstCopy = copy});
    }
  }
  if (caps.hasSecondCalibration) secondCalibrationSize_ = addPair(kSecondCalibration, kSizeFromFlash);
}

void tPXIe_VXCachingStrategy::resetRegions(tRegionList& regions, tStatus2& status) {
  if (status.isFatal()) return;
  regions.clear();
  regionCount_ = 0;
}

u32 tPXIe_VXCachingStrategy::regionIndex(tRegionID id, tStatus2& status) const {
  return positionOf(id, std::span(ids_).first(regionCount_), kCommonSource, status);
}

u32 tDunmarFlashCachingStrategy::imageSize(const tDeviceCaps& caps, tStatus2& /*status*/) const {
  return 2 * dunmarSectionSize(caps) + kWordBlockSize + customInfoSize_ +
         tCachedRegion::kImageOverhead * u32{kDunmarRegions.size()};
}

void tDunmarFlashCachingStrategy::layoutRegions(tRegionList& regions, const tNode& node, tBaseKRX9FlashEEPROM& flash,
                                                const tDeviceCaps& caps, tStatus2& status) {
  resetRegions(regions, status);
  regions.reserve(kDunmarRegions.size(), status, {kDunmarSource, __LINE__});
  for (const tRegionID id : kDunmarRegions) {
    tCachedRegion region = locateCopies(id, node, status);
    if (id == kCustomInformation) {
      region.size = customInfoSize_ = chooseLength(region, flash, kDunmarSource, status);
    } else {
      region.size = id == kWordBlock ? kWordBlockSize : dunmarSectionSize(caps);
    }
    append(regions, region, status);
  }
}

void tDunmarFlashCachingStrategy::resetRegions(tRegionList& regions, tStatus2& status) {
  if (status.isNotFatal()) regions.clear();
}

u32 tDunmarFlashCachingStrategy::regionIndex(tRegionID id, tStatus2& status) const {
  return positionOf(id, kDunmarRegions, kDunmarSource, status);
}

}  // namespace nQelPellam100
