#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kCalibrationStatics = {
    // The calibration-source and temperature-sensor supervisors

    // Temperature-sensor and calibration-source settings

    // The EEPROM supervisor base and supervisor

    // EEPROM settings
};
// clang-format on

}  // namespace nQelVarnel100
