#include "entry/statics.h"
#include "settings/task_settings.h"
#include "supervisors/calibration/cal_source_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kCalibrationStatics = {
    // The calibration-source and temperature-sensor supervisors
    kConcreteClass<tCalSourceSupervisor, "nQelVarnel100::tCalSourceSupervisor">,

    // Temperature-sensor and calibration-source settings
    kConcreteClass<tTemperatureSensorSettings, "nQelVarnel100::tTemperatureSensorSettings">,
    kConcreteClass<tCalSourceSettings, "nQelVarnel100::tCalSourceSettings">,

    // The EEPROM supervisor base and supervisor

    // EEPROM settings
    kConcreteClass<tEEPROMSettings, "nQelVarnel100::tEEPROMSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
