/*
 * Declares a shared base for two families whose channels need the same two modules, with one final
 * class for each family. The register maps are only forward-declared, so a user of this header
 * does not pull in their definitions.
 */
#pragma once

#include "primitives/channels/scanning/analog_trigger_module.h"
#include "primitives/channels/scanning/channel_interface.h"
#include "primitives/channels/scanning/scan_list_module.h"

namespace nQelPellam100 {

class tDunmarModuleRegMaps;
class tPradisModuleRegMaps;

/// The channels of the families that have just a scan list and an analog trigger: Dunmar, and Pradis after it.
class tTriggeredChannelInterfacePrimitive : public tChannelInterfacePrimitive {
 public:
  void setChannelSettings(const tDunmarChannelInterfaceData& settings, tStatus2& status);

 protected:
  // Any tMaps will do that has channelInterface, scanCount, scanEntries and analogTrigger members
  // of the fitting types.
  template <class tMaps>
  tTriggeredChannelInterfacePrimitive(tMaps& maps, tTriggers& triggers, const tDeviceCaps* caps, bool simulated,
                                      tStatus2& status);

 private:
  // The base class holds pointers to these two members once the constructor has run, so they must
  // stay inside the object.
  tScanListChannelInterfaceModule scanList_;
  tAnalogTriggerChannelInterfaceModule analogTrigger_;
};

class tDunmarChannelInterfacePrimitive final : public tTriggeredChannelInterfacePrimitive {
 public:
  tDunmarChannelInterfacePrimitive(tDunmarModuleRegMaps& maps, tTriggers& triggers, const tDeviceCaps* caps,
                                   bool simulated, tStatus2& status);
};

class tPradisChannelInterfacePrimitive final : public tTriggeredChannelInterfacePrimitive {
 public:
  tPradisChannelInterfacePrimitive(tPradisModuleRegMaps& maps, tTriggers& triggers, const tDeviceCaps* caps,
                                   bool simulated, tStatus2& status);
};

}  // namespace nQelPellam100
