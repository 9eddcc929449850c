#pragma once

#include "storage/content/calibration_map.h"
#include "storage/serial/base_eeprom.h"

namespace nQelPellam100 {

/// The calibration format in the serial EEPROM's three sections.
class tQuarroEEPROMContentMap final : public tVelCalEEPROMContentMap {
 public:
  tQuarroEEPROMContentMap(const tDeviceCaps& caps, tBaseKRX9EEPROM& eeprom)
      : tVelCalEEPROMContentMap(caps, eeprom.isSimulated()), eeprom_(eeprom) {}

  /// Leaves the EEPROM in read mode.
  void loadLayout(const tContentLayout& layout, tStatus2& status) override;

 private:
  tBaseKRX9EEPROM& eeprom_;
};

}  // namespace nQelPellam100
