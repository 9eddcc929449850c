#include "drivers/base/driver.h"
#include "drivers/output/ilvar_driver.h"
#include "drivers/output/quarro_driver.h"
#include "drivers/pxie_8535/pxie_8535_driver.h"
#include "drivers/resampling/eskarel_driver.h"
#include "drivers/resampling/falun_driver.h"
#include "drivers/resampling/jastro_driver.h"
#include "drivers/resampling/kelvor_driver.h"
#include "drivers/resampling/lumbra_driver.h"
#include "drivers/resampling/morvik_driver.h"
#include "drivers/resampling/next_gen_driver.h"
#include "drivers/resampling/orlan_driver.h"
#include "drivers/resampling/pxie_8676_driver.h"
#include "drivers/resampling/resampling_driver.h"
#include "drivers/scanning/dunmar_driver.h"
#include "drivers/scanning/gorsk_driver.h"
#include "drivers/scanning/pradis_driver.h"
#include "entry/statics.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"
#include "supervisors/calibration/tcxo_supervisor.h"
#include "supervisors/channels/resampling_teds_supervisor.h"
#include "supervisors/timing/eskarel_timing_supervisor.h"
#include "supervisors/timing/kelvor_engine_supervisor.h"
#include "supervisors/timing/orlan_engine_supervisor.h"
#include "supervisors/timing/pxie_8535_timing_supervisor.h"
#include "supervisors/timing/resampling_engine_supervisors.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kDriverStatics = {
    // Dunmar
    kConcreteClass<tDunmarDriver, "nQelVarnel100::tDunmarDriver">,

    // Eskarel, then its timing-controller supervisor
    kConcreteClass<tEskarelDriver, "nQelVarnel100::tEskarelDriver">,
    kConcreteClass<tEskarelInputTimingControllerSupervisor, "nQelVarnel100::tEskarelInputTimingControllerSupervisor">,

    // Falun
    kConcreteClass<tFalunDriver, "nQelVarnel100::tFalunDriver">,

    // Gorsk
    kConcreteClass<tGorskDriver, "nQelVarnel100::tGorskDriver">,

    // Ilvar
    kConcreteClass<tIlvarDriver, "nQelVarnel100::tIlvarDriver">,

    // Jastro
    kConcreteClass<tJastroDriver, "nQelVarnel100::tJastroDriver">,

    // Kelvor, then its timing-engine supervisor
    kConcreteClass<tKelvorDriver, "nQelVarnel100::tKelvorDriver">,
    kConcreteClass<tKelvorVibrexTimingEngineSupervisor, "nQelVarnel100::tKelvorVibrexTimingEngineSupervisor">,

    // Lumbra
    kConcreteClass<tLumbraDriver, "nQelVarnel100::tLumbraDriver">,

    // 8535, then its timing-controller supervisor
    kConcreteClass<tPXIe_8535Driver, "nQelVarnel100::tPXIe_8535Driver">,
    kConcreteClass<tPXIe_8535InputTimingControllerSupervisor,
                   "nQelVarnel100::tPXIe_8535InputTimingControllerSupervisor">,

    // 8676
    kConcreteClass<tPXIe_8676Driver, "nQelVarnel100::tPXIe_8676Driver">,

    // The next generation
    kConcreteClass<tPXIe_NextGenVibrexDriver, "nQelVarnel100::tPXIe_NextGenVibrexDriver">,

    // The driver base
    kAbstractBase<tPXIe_VXDriver, "nQelVarnel100::tPXIe_VXDriver">,

    // The TCXO supervisor
    kConcreteClass<tResamplingVibrex_TCXOSupervisor, "nQelVarnel100::tResamplingVibrex_TCXOSupervisor">,

    // The resampling driver base
    kAbstractBase<tResamplingVibrexDriver, "nQelVarnel100::tResamplingVibrexDriver">,

    // Morvik, then its timing-engine supervisor
    kConcreteClass<tMorvikDriver, "nQelVarnel100::tMorvikDriver">,
    kConcreteClass<tMorvikVibrexTimingEngineSupervisor, "nQelVarnel100::tMorvikVibrexTimingEngineSupervisor">,

    // Orlan, then its timing-engine supervisor
    kConcreteClass<tOrlanDriver, "nQelVarnel100::tOrlanDriver">,
    kConcreteClass<tOrlanVibrexTimingEngineSupervisor, "nQelVarnel100::tOrlanVibrexTimingEngineSupervisor">,

    // Pradis
    kConcreteClass<tPradisDriver, "nQelVarnel100::tPradisDriver">,

    // Quarro
    kConcreteClass<tQuarroDriver, "nQelVarnel100::tQuarroDriver">,

    // Timing-engine and TCXO settings
    kConcreteClass<tVibrexTimingEngineSettings, "nQelVarnel100::tVibrexTimingEngineSettings">,
    kConcreteClass<tResamplingVibrex_TCXOSettings, "nQelVarnel100::tResamplingVibrex_TCXOSettings">,

    // The resampling TEDS supervisor
    kConcreteClass<tResamplingVibrex_TEDSSupervisor, "nQelVarnel100::tResamplingVibrex_TEDSSupervisor">,
};
// clang-format on

}  // namespace nQelVarnel100
