#pragma once

#include "frame/caps/device_caps.h"
#include "frame/owned.h"
#include "storage/board/calibration_source.h"
#include "storage/board/temperature_sensor.h"
#include "storage/eeprom.h"

namespace nQelPellam100 {

class iCachingStrategy;
class iPXIe8676_FlashControlRegMap;
class tBrdServices;
class tConfigPortHelper;
class tResamplingVibrexFlashEEPROM;
class tSST25SeriesFlashEEPROM;

enum class tMemoryLayout {
  kBrisa,
  kCorvo,
  kGorsk,
  kIlvar,
  k8535,
  kResampling,  // Eskarel, Falun, Jastro, Kelvor, Lumbra, Morvik, Orlan, the 8676 and the next generation
  kDunmar,
  kPradis,
  kQuarro,
};

/// A module's store, its content map, the facade over both and the temperature sensor; it lives from the device's open
/// to its close. A memory whose construction failed keeps the parts that were built and may still be asked for them,
/// so a driver creates it with `tryMake` and a status of its own.
class tVXNonVolatileMemory {
 public:
  /// A simulated memory needs no ports. Only Dunmar and Pradis need the board services, for their calibration PWM.
  tVXNonVolatileMemory(tMemoryLayout layout, const tDeviceCaps& caps, tConfigPortHelper* ports,
                       tBrdServices* boardServices, bool simulated, tStatus2& status);
  ~tVXNonVolatileMemory();

  tEEPROM& getEEPROM() { return eeprom_; }

  // Null where the layout has none, or construction did not get that far.
  iEEPROMDevice* getDevice() const { return device_.get(); }
  iEEPROMContentMap* getContentMap() const { return contentMap_.get(); }
  tSST25SeriesFlashEEPROM* getFlash() const { return flash_; }
  iPrimitiveInterface5* getCalibrationPWM() const { return calibrationPWM_.get(); }
  iTemperatureSensorPrimitive* getTemperatureSensor() const { return sensor_.get(); }

  /// What the flash asks of the FPGA; 0 without a flash or when simulated, kNotSupported when the flash does not say.
  u32 getMinimumFPGAVersion(tStatus2& status) const;

  /// For the layouts whose sensor lies in the module's FPGA (8535, Pradis). It replaces an earlier one, even if null.
  void attachTemperatureSensor(tOwned<iTemperatureSensorPrimitive> sensor) { sensor_ = std::move(sensor); }
  /// The same for the resampling layout, whose flash from now on programs whole pages. The control is not owned.
  void attachFlashControlAndSensor(iPXIe8676_FlashControlRegMap* flashControl,
                                   tOwned<iTemperatureSensorPrimitive> sensor);

 private:
  struct tRow;

  void buildFlash(const tRow& row, const tDeviceCaps& caps, tConfigPortHelper* ports, bool simulated, tStatus2& status);
  void buildSerialEEPROM(const tDeviceCaps& caps, tConfigPortHelper* ports, bool simulated, tStatus2& status);

  // Each refers to those above it, and they are destroyed from the bottom up.
  tOwned<iCachingStrategy> strategy_;
  tOwned<iEEPROMDevice> device_;
  tSST25SeriesFlashEEPROM* flash_ = nullptr;
  tResamplingVibrexFlashEEPROM* resamplingFlash_ = nullptr;
  tOwned<iEEPROMContentMap> contentMap_;
  tEEPROM eeprom_{nullptr, nullptr};
  tOwned<iPrimitiveInterface5> calibrationPWM_;
  tOwned<iTemperatureSensorPrimitive> sensor_;
};

}  // namespace nQelPellam100
