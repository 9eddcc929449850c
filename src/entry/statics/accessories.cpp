#include "accessories/events/event_dispatcher.h"
#include "accessories/events/event_queue.h"
#include "accessories/events/scaling_checking_thread.h"
#include "accessories/supervisors/acc_supervisor.h"
#include "accessories/supervisors/cal_configuration_supervisor.h"
#include "accessories/supervisors/hemla_supervisor.h"
#include "accessories/supervisors/led_supervisor.h"
#include "accessories/supervisors/morvik_supervisor.h"
#include "entry/statics.h"
#include "settings/accessory_settings.h"

namespace nQelVarnel100 {
namespace {

/// The thread feeds the queue but is destroyed after it, so one that still runs has to end first.
void destroyEventQueue() {
  tAccScalingCheckingThread::shutDown();
  tAccEventQueue::destroy();
}

}  // namespace

// clang-format off
constinit const tStaticGroup kAccessoryStatics = {
    // The status that the scaling-checking thread reports into, then the thread
    {tAccScalingCheckingThread::build, tAccScalingCheckingThread::destroy},

    // Accessory supervisors: general, calibration, Hemla, LED, Morvik
    kConcreteClass<tAccSupervisor, "nQelVarnel100::tAccSupervisor">,
    kConcreteClass<tCalAccessoryConfigurationSupervisor, "nQelVarnel100::tCalAccessoryConfigurationSupervisor">,
    kConcreteClass<tHemlaAccessorySupervisor, "nQelVarnel100::tHemlaAccessorySupervisor">,
    kConcreteClass<tSmartAccessoryLEDSupervisor, "nQelVarnel100::tSmartAccessoryLEDSupervisor">,
    kConcreteClass<tMorvikAccessorySupervisor, "nQelVarnel100::tMorvikAccessorySupervisor">,

    // The event status, the event queue, then the listener that serves the queue
    {tAccEventQueue::build, destroyEventQueue},
    {tAccEventQueueDispatcher::build, tAccEventQueueDispatcher::destroy},

    // Accessory settings: general, LED, calibration, Hemla, Morvik
    kConcreteClass<tAccSettings, "nQelVarnel100::tAccSettings">,
    kConcreteClass<tAccessoryLEDSettings, "nQelVarnel100::tAccessoryLEDSettings">,
    kConcreteClass<tCalAccessoryConfigurationSettings, "nQelVarnel100::tCalAccessoryConfigurationSettings">,
    kConcreteClass<tHemlaAccessorySettings, "nQelVarnel100::tHemlaAccessorySettings">,
    kConcreteClass<tMorvikAccessoryConfigurationSettings, "nQelVarnel100::tMorvikAccessoryConfigurationSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
