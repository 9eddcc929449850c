#pragma once

#include "storage/flash/erased_ranges.h"
#include "storage/flash/spi_flash.h"

namespace nQelPellam100 {

class iPXIe8676_FlashControlRegMap;

/// The flash of the resampling families: it programs a page at a time, erases 64 KB blocks, and does not erase again
/// what it knows to be erased.
class tResamplingVibrexFlashEEPROM final : public tSST25SeriesFlashEEPROM {
 public:
  using tSST25SeriesFlashEEPROM::tSST25SeriesFlashEEPROM;

  /// Without it, programming runs byte by byte.
  void setFlashControl(iPXIe8676_FlashControlRegMap* flashControl) { flashControl_ = flashControl; }

  /// Erases the whole blocks between the start of the address's sector and the end of the range, and ignores the rest.
  void eraseRange(u32 address, u32 length, u32 byteOrder, tStatus2& status) override;

 private:
  void eraseSector(u32 address, tStatus2& status) override;
  /// Pages are not read back.
  void programBytes(u32 address, tConstBytes bytes, tStatus2& status) override;
  tDuration getReadyLimit() const override { return 1_s; }

  void programPage(u32 address, tConstBytes bytes, tStatus2& status);
  /// While it is held the FPGA keeps the flash selected, so that several window writes make one command.
  void holdFlash(bool hold, tStatus2& status);

  iPXIe8676_FlashControlRegMap* flashControl_ = nullptr;
  tErasedRanges erased_;
};

}  // namespace nQelPellam100
