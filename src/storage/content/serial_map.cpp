#include "storage/content/serial_map.h"

namespace nQelPellam100 {

void tQuarroEEPROMContentMap::loadLayout(const tContentLayout& /*layout*/, tStatus2& status) {
  if (simulated_) return;
  eeprom_.setReadMode(status);
  eeprom_.checkSectionCRCs(status);
  if (status.isFatal()) return;

  const auto calibration = eeprom_.getSection(tBaseKRX9EEPROM::kCalibration);
  const auto second = eeprom_.getSection(tBaseKRX9EEPROM::kSecondCalibration);
  layout_.calibrationStart = calibration.start;
  layout_.calibrationSize = calibration.size;
  layout_.secondCalibrationStart = second.start;
  layout_.secondCalibrationSize = second.size;
  setWordBlock(eeprom_.getSection(tBaseKRX9EEPROM::kWordBlock).start);

  const u32 word = tKRX9EEPROMDeviceSpecificNode::find(eeprom_, caps_, status).getValue(tNodeKey::kLayoutWord, status);
  if (status.isNotFatal()) layout_.layoutWord = word;
}

}  // namespace nQelPellam100
