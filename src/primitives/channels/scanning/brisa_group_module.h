#pragma once

#include "primitives/channels/module_list.h"
#include "settings/records/channel_interface_data.h"

namespace nQelPellam100 {

class tBrisaModuleRegMaps;
class tRegister;

/// One of Brisa's four channel groups. Every bit of its control register is a command, so each write stands alone.
class tBrisaChannelInterfaceModule final : public iChannelModule, public iInterruptHandler {
 public:
  static constexpr u32 kGroups = 4;

  tBrisaChannelInterfaceModule(tBrisaModuleRegMaps& maps, u32 group, tStatus2& status);

  void setSettings(const tBrisaWordGroup& settings) { settings_ = settings; }

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

  /// What the group's two read registers show together, one before and one after an acknowledge.
  u16 readCalibration(tStatus2& status);

 private:
  tRegister& control_;
  tRegister& firstReading_;
  tRegister& secondReading_;
  u16 interruptMask_;
  tBrisaWordGroup settings_;
};

}  // namespace nQelPellam100
