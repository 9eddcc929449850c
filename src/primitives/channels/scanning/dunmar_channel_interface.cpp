/*
 * Joins a scan list and an analog trigger into one channel primitive for two families. The
 * settings are handed to the two modules, and the base's commit later programs them through its
 * module list. The two final classes add nothing but the type of their register map.
 */
#include "primitives/channels/scanning/dunmar_channel_interface.h"

#include "regmaps/modules/pradis/pradis_set.h"
#include "regmaps/modules/scanned/dunmar_set.h"

namespace nQelPellam100 {

// The template can stay in this source file because both of its uses are the constructors below,
// where the register map types are complete.
template <class tMaps>
tTriggeredChannelInterfacePrimitive::tTriggeredChannelInterfacePrimitive(tMaps& maps, tTriggers& triggers,
                                                                         const tDeviceCaps* caps, bool simulated,
                                                                         tStatus2& status)
    : tChannelInterfacePrimitive(maps.channelInterface, simulated, status),
      scanList_(maps.scanCount, maps.scanEntries, caps, status),
      analogTrigger_(maps.analogTrigger, triggers) {
  // The scan list is added first, so it precedes the trigger in the module list.
  addModule(scanList_, status);
  addModule(analogTrigger_, status);
}

void tTriggeredChannelInterfacePrimitive::setChannelSettings(const tDunmarChannelInterfaceData& settings,
                                                             tStatus2& status) {
  // After an earlier failure both modules keep their previous settings.
  if (status.isFatal()) return;
  scanList_.setEntries(settings.entries, status);
  analogTrigger_.setTrigger(settings.tail);
}

tDunmarChannelInterfacePrimitive::tDunmarChannelInterfacePrimitive(tDunmarModuleRegMaps& maps, tTriggers& triggers,
                                                                   const tDeviceCaps* caps, bool simulated,
                                                                   tStatus2& status)
    : tTriggeredChannelInterfacePrimitive(maps, triggers, caps, simulated, status) {}

tPradisChannelInterfacePrimitive::tPradisChannelInterfacePrimitive(tPradisModuleRegMaps& maps, tTriggers& triggers,
                                                                   const tDeviceCaps* caps, bool simulated,
                                                                   tStatus2& status)
    : tTriggeredChannelInterfacePrimitive(maps, triggers, caps, simulated, status) {}

}  // namespace nQelPellam100
