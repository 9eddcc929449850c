#pragma once

#include "frame/timer.h"
#include "storage/flash/caching_strategy.h"
#include "storage/spi_port.h"

namespace nQelPellam100 {

/// The SST25-series flash on the bridge's SPI port, which it holds for its whole life. The access modes only switch
/// the part's write protection, and read mode does not end write mode.
class tSST25SeriesFlashEEPROM : public tBaseKRX9FlashEEPROM {
 public:
  /// The strategy must outlive the flash.
  tSST25SeriesFlashEEPROM(tConfigPortHelper* ports, const tDeviceCaps& caps, bool simulated, iCachingStrategy& strategy,
                          tStatus2& status);
  ~tSST25SeriesFlashEEPROM() override;

  /// Reads the flash's description, has the regions laid out and loads the image.
  void initialize(tStatus2& status);

  void setReadMode(tStatus2& status) override;
  void setWriteMode(tStatus2& status) override;
  void setIdleMode(tStatus2& status) override;

  // Values of the description: 0 when simulated, 0 and kNotSupported when the flash does not give them.
  u32 getMinimumFPGAVersion(tStatus2& status) const;
  u32 getDirectAreaAddress(tStatus2& status) const;
  u32 getDirectAreaSize(tStatus2& status) const;
  u32 getLayoutWordAddress(tStatus2& status) const;

  /// Null when simulated or under an error, such as the strategy's for a region that it does not have.
  const tCachedRegion* findRegion(tRegionID id, tStatus2& status) const;

 protected:
  enum class tCommand {
    kWriteEnable,
    kProgram,
    kProgramMore,  // a further data byte of a page that is being programmed
    kEraseSector,
    kEraseBlock,
    kEnableWriteStatus,
    kWriteStatus,
    kRead,
    kReadStatus,
  };

  u8 readByte(u32 address, tStatus2& status) override;
  /// Reads the byte back: kStorageCorrupt if it differs.
  void writeByte(u32 address, u8 value, tStatus2& status) override;
  void eraseSector(u32 address, tStatus2& status) override;
  virtual tDuration getReadyLimit() const { return 450_ms; }

  /// kBadState, from the given file word, outside write mode.
  bool requireWriteMode(const char* source, tStatus2& status) const;
  /// Moves the window over the address and answers the address's offset in it.
  u32 selectPage(u32 address, tStatus2& status);
  void send(tCommand command, u32 windowOffset, u8 value, tStatus2& status);
  void erase(tCommand command, u32 address, tStatus2& status);
  void waitFlashReady(tStatus2& status);

 private:
  static constexpr u32 kAbsent = tKRX9EEPROMDeviceSpecificNode::kAbsent;

  void setUp(tCommand command, tStatus2& status);
  void writeProtection(u8 blockProtection, tStatus2& status);
  u32 describedValue(u32 value, u32 line, tStatus2& status) const;

  const tDeviceCaps& caps_;
  iCachingStrategy& strategy_;
  tSPIPort port_;
  tAccessMode mode_ = tAccessMode::kIdle;
  std::optional<tCommand> commandSetup_;
  u32 currentPage_ = 0;  // the flash address that the window starts at
  u32 directAreaAddress_ = kAbsent;
  u32 directAreaSize_ = kAbsent;
  u32 minimumFPGAVersion_ = kAbsent;
  u32 layoutWordAddress_ = kAbsent;
};

}  // namespace nQelPellam100
