#pragma once

#include <array>

#include "storage/description_tree.h"
#include "storage/flash/base_flash.h"

namespace nQelPellam100 {

/// Decides which regions of a flash are cached, and where each lies in the image.
class iCachingStrategy {
 public:
  static constexpr u32 kNoRegion = 0xFFFFFFFF;

  virtual ~iCachingStrategy() = default;

  virtual u32 imageSize(const tDeviceCaps& caps, tStatus2& status) const = 0;
  /// Appends the regions back to back. A failure leaves those appended so far.
  virtual void layoutRegions(tRegionList& regions, const tKRX9EEPROMDeviceSpecificNode& node,
                             tBaseKRX9FlashEEPROM& flash, const tDeviceCaps& caps, tStatus2& status) = 0;
  virtual void resetRegions(tRegionList& regions, tStatus2& status) = 0;
  /// A region's position in the list; kNoRegion and kNotSupported when there is none.
  virtual u32 regionIndex(tRegionID id, tStatus2& status) const = 0;
};

/// The strategy of most families: the sizes come from the flash, apart from a calibration size that is fixed.
class tPXIe_VXCachingStrategy final : public iCachingStrategy {
 public:
  static constexpr u32 kSizeFromFlash = 0xFFFFFFFF;

  explicit tPXIe_VXCachingStrategy(u32 calibrationSize) : calibrationSize_(calibrationSize) {}

  u32 imageSize(const tDeviceCaps& caps, tStatus2& status) const override;
  void layoutRegions(tRegionList& regions, const tKRX9EEPROMDeviceSpecificNode& node, tBaseKRX9FlashEEPROM& flash,
                     const tDeviceCaps& caps, tStatus2& status) override;
  void resetRegions(tRegionList& regions, tStatus2& status) override;
  u32 regionIndex(tRegionID id, tStatus2& status) const override;

 private:
  u32 calibrationSize_;
  u32 customInfoSize_ = 0;
  u32 singleCopySize_ = 0;
  u32 secondCalibrationSize_ = 0;
  std::array<tRegionID, 5> ids_{};  // in list order
  u32 regionCount_ = 0;
};

/// Dunmar and Pradis: two calibration sections whose size follows from the channel count.
class tDunmarFlashCachingStrategy final : public iCachingStrategy {
 public:
  u32 imageSize(const tDeviceCaps& caps, tStatus2& status) const override;
  void layoutRegions(tRegionList& regions, const tKRX9EEPROMDeviceSpecificNode& node, tBaseKRX9FlashEEPROM& flash,
                     const tDeviceCaps& caps, tStatus2& status) override;
  void resetRegions(tRegionList& regions, tStatus2& status) override;
  u32 regionIndex(tRegionID id, tStatus2& status) const override;

 private:
  u32 customInfoSize_ = 0;
};

/// The copies of a two-copy region, by the node's keys; its size and its place in the image are left 0.
tCachedRegion locateCopies(tRegionID id, const tKRX9EEPROMDeviceSpecificNode& node, tStatus2& status);

}  // namespace nQelPellam100
