#include "entry/statics.h"
#include "settings/task_settings.h"
#include "supervisors/calibration/cal_source_supervisor.h"
#include "supervisors/calibration/eeprom_supervisor.h"
#include "supervisors/calibration/temperature_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kCalibrationStatics = {
    // The calibration-source and temperature-sensor supervisors
    kConcreteClass<tCalSourceSupervisor, "nQelVarnel100::tCalSourceSupervisor">,
    kConcreteClass<tTemperatureSensorSupervisor, "nQelVarnel100::tTemperatureSensorSupervisor">,

    // Temperature-sensor and calibration-source settings
    kConcreteClass<tTemperatureSensorSettings, "nQelVarnel100::tTemperatureSensorSettings">,
    kConcreteClass<tCalSourceSettings, "nQelVarnel100::tCalSourceSettings">,

    // The EEPROM supervisor base and supervisor
    kAbstractBase<tBaseEEPROMSupervisor, "nQelVarnel100::tBaseEEPROMSupervisor">,
    kConcreteClass<tEEPROMSupervisor, "nQelVarnel100::tEEPROMSupervisor">,

    // EEPROM settings
    kConcreteClass<tEEPROMSettings, "nQelVarnel100::tEEPROMSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
