#include "drivers/base/driver.h"
#include "drivers/scanning/dunmar_driver.h"
#include "entry/statics.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kDriverStatics = {
    // Dunmar
    kConcreteClass<tDunmarDriver, "nQelVarnel100::tDunmarDriver">,

    // Eskarel, then its timing-controller supervisor

    // Falun

    // Gorsk

    // Ilvar

    // Jastro

    // Kelvor, then its timing-engine supervisor

    // Lumbra

    // 8535, then its timing-controller supervisor

    // 8676

    // The next generation

    // The driver base
    kAbstractBase<tPXIe_VXDriver, "nQelVarnel100::tPXIe_VXDriver">,

    // The TCXO supervisor

    // The resampling driver base

    // Morvik, then its timing-engine supervisor

    // Orlan, then its timing-engine supervisor

    // Pradis

    // Quarro

    // Timing-engine and TCXO settings
    kConcreteClass<tVibrexTimingEngineSettings, "nQelVarnel100::tVibrexTimingEngineSettings">,
    kConcreteClass<tResamplingVibrex_TCXOSettings, "nQelVarnel100::tResamplingVibrex_TCXOSettings">,

    // The resampling TEDS supervisor
};
// clang-format on

}  // namespace nQelVarnel100
