#include "storage/non_volatile_memory.h"

#include "storage/board/calibration_pwm.h"
#include "storage/board/tmp101.h"
#include "storage/content/flash_map.h"
#include "storage/content/serial_map.h"
#include "storage/flash/custom_information.h"
#include "storage/flash/resampling_flash.h"
#include "storage/serial/bridge_eeprom.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tVXNonVolatileMemory";

/// A flash-based layout.
struct tVXNonVolatileMemory::tRow {
  bool dunmarRegions = false;
  u32 calibrationSize = tPXIe_VXCachingStrategy::kSizeFromFlash;  // unless the regions are Dunmar's
  bool resampling = false;
  tFlashContentFormat format = {};
  std::optional<u8> tmp101Port = {};
  bool hasCalibrationPWM = false;

  static const tRow& of(tMemoryLayout layout) {
    using enum tFlashContentFormat::tChannelTable;
    // In the order of tMemoryLayout.
    static constexpr tRow kRows[] = {
        {.calibrationSize = 184, .format = {kBrisa}, .tmp101Port = 2},
        {.calibrationSize = 176, .tmp101Port = 2},
        {.calibrationSize = 2176, .tmp101Port = 2},
        {.calibrationSize = 144, .format = {kIlvar}, .tmp101Port = 1},
        {.format = {.layoutWordInFlash = true}},
        {.resampling = true},
        {.dunmarRegions = true, .format = {kRecords}, .tmp101Port = 2, .hasCalibrationPWM = true},
        {.dunmarRegions = true,
         .format = {.channelTable = kRecords, .hasChannelBytes = true},
         .hasCalibrationPWM = true},
    };
    static_assert(std::size(kRows) == static_cast<size_t>(tMemoryLayout::kQuarro));
    return kRows[static_cast<size_t>(layout)];
  }
};

tVXNonVolatileMemory::tVXNonVolatileMemory(tMemoryLayout layout, const tDeviceCaps& caps, tConfigPortHelper* ports,
                                           tBrdServices* boardServices, bool simulated, tStatus2& status) {
  if (layout == tMemoryLayout::kQuarro) {
    buildSerialEEPROM(caps, ports, simulated, status);
    return;
  }

  const tRow& row = tRow::of(layout);
  buildFlash(row, caps, ports, simulated, status);
  if (row.tmp101Port) sensor_ = make<tTMP101TemperatureSensor>(status, ports, *row.tmp101Port, simulated, status);
  if (row.hasCalibrationPWM && boardServices == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (status.isFatal()) return;
  if (row.hasCalibrationPWM) calibrationPWM_ = make<tKRX9CalibrationPWMPrimitive>(status, *boardServices);

  initializeCustomUserInformationSection(*flash_, caps, status);
  flash_->initialize(status);
  if (status.isFatal()) return;
  tStatus2 dropped;
  eeprom_.load(row.resampling ? dropped : status);
}

tVXNonVolatileMemory::~tVXNonVolatileMemory() = default;

void tVXNonVolatileMemory::buildFlash(const tRow& row, const tDeviceCaps& caps, tConfigPortHelper* ports,
                                      bool simulated, tStatus2& status) {
  if (row.dunmarRegions) {
    strategy_ = make<tDunmarFlashCachingStrategy>(status);
  } else {
    strategy_ = make<tPXIe_VXCachingStrategy>(status, row.calibrationSize);
  }
  if (status.isFatal()) return;

  tOwned<tSST25SeriesFlashEEPROM> flash;
  if (row.resampling) {
    auto resamplingFlash = make<tResamplingVibrexFlashEEPROM>(status, ports, caps, simulated, *strategy_, status);
    resamplingFlash_ = resamplingFlash.get();
    flash = std::move(resamplingFlash);
  } else {
    flash = make<tSST25SeriesFlashEEPROM>(status, ports, caps, simulated, *strategy_, status);
  }
  if (status.isFatal()) return;
  flash_ = flash.get();
  device_ = std::move(flash);
  contentMap_ = make<tPXIe_VXBaseNonVolatileContentMap>(status, caps, *flash_, row.format);
  eeprom_ = tEEPROM(contentMap_.get(), device_.get());
}

void tVXNonVolatileMemory::buildSerialEEPROM(const tDeviceCaps& caps, tConfigPortHelper* ports, bool simulated,
                                             tStatus2& status) {
  auto owned = make<tZorbelKRX9EEPROM>(status, ports, caps, simulated, status);
  if (status.isFatal()) return;
  tZorbelKRX9EEPROM& part = *owned;
  device_ = std::move(owned);
  contentMap_ = make<tQuarroEEPROMContentMap>(status, caps, part);
  eeprom_ = tEEPROM(contentMap_.get(), device_.get());
  part.initialize(status);
  eeprom_.load(status);
}

u32 tVXNonVolatileMemory::getMinimumFPGAVersion(tStatus2& status) const {
  return flash_ != nullptr ? flash_->getMinimumFPGAVersion(status) : 0;
}

void tVXNonVolatileMemory::attachFlashControlAndSensor(iPXIe8676_FlashControlRegMap* flashControl,
                                                       tOwned<iTemperatureSensorPrimitive> sensor) {
  if (resamplingFlash_ != nullptr) resamplingFlash_->setFlashControl(flashControl);
  attachTemperatureSensor(std::move(sensor));
}

}  // namespace nQelPellam100
