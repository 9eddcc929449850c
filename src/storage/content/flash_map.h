#pragma once

#include "storage/content/calibration_map.h"
#include "storage/flash/spi_flash.h"

namespace nQelPellam100 {

/// What sets one family's flash contents apart.
struct tFlashContentFormat {
  enum class tChannelTable {
    kNone,     // per-channel fields are refused
    kRecords,  // the two kinds of record of the calibration format
    kBrisa,    // three channels of seven range records, in the calibration section only
    kIlvar,    // two words for each output, in the single-copy region
  };

  tChannelTable channelTable = tChannelTable::kNone;
  bool hasChannelBytes = false;    // a byte for each channel follows the channel words
  bool layoutWordInFlash = false;  // the flash's description tells where
};

/// The content map of every flash-based module. It answers image addresses for all that is cached.
class tPXIe_VXBaseNonVolatileContentMap final : public tVelCalEEPROMContentMap {
 public:
  tPXIe_VXBaseNonVolatileContentMap(const tDeviceCaps& caps, tSST25SeriesFlashEEPROM& flash,
                                    const tFlashContentFormat& format)
      : tVelCalEEPROMContentMap(caps, flash.isSimulated()), flash_(flash), format_(format) {}

  /// Leaves the flash in read mode.
  void loadLayout(const tContentLayout& layout, tStatus2& status) override;
  tFieldLocation locateChannelField(const tChannelField& field, tStatus2& status) const override;
  tFieldLocation locateField(u32 field, tStatus2& status) const override;
  tFieldLocation locateSubField(u32 kind, u32 index, tStatus2& status) const override;
  u32 getAreaAddress(u32 area, tStatus2& status) const override;
  u32 getAreaSize(u32 area, tStatus2& status) const override;

 private:
  /// A region's data; zeros when simulated.
  tFieldLocation locateRegion(tRegionID id, tStatus2& status) const;
  tFieldLocation locateBrisaField(const tChannelField& field, tStatus2& status) const;
  tFieldLocation locateIlvarField(const tChannelField& field, tStatus2& status) const;

  tSST25SeriesFlashEEPROM& flash_;
  const tFlashContentFormat format_;
};

}  // namespace nQelPellam100
