#pragma once

#include "primitives/channels/module_list.h"
#include "settings/records/channel_common.h"

namespace nQelPellam100 {

class tAnalogTriggerRegs;
class tTriggers;

/// Programs a scanning module's analog trigger, and the timing controller's circuit that receives it.
class tAnalogTriggerChannelInterfaceModule final : public iChannelModule {
 public:
  tAnalogTriggerChannelInterfaceModule(tAnalogTriggerRegs& registers, tTriggers& triggers)
      : registers_(registers), triggers_(triggers) {}

  void setTrigger(const tChannelTail& trigger) { trigger_ = trigger; }

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;

 private:
  tAnalogTriggerRegs& registers_;
  tTriggers& triggers_;
  tChannelTail trigger_;
};

}  // namespace nQelPellam100
