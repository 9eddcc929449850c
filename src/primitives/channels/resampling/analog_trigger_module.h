#pragma once

#include "primitives/channels/module_list.h"
#include "settings/records/channel_common.h"

namespace nQelPellam100 {

class tResampTEsTaskManagerRegMap;
class tSingleFifoAdapterRegMap;

/// Programs the level trigger of one timing engine. The trigger is held off except while a task that has one is armed.
class tResamplingVibrexAnalogTriggerModule final : public iChannelModule {
 public:
  tResamplingVibrexAnalogTriggerModule(tSingleFifoAdapterRegMap& fifoAdapter, tResampTEsTaskManagerRegMap& taskManager)
      : fifoAdapter_(fifoAdapter), taskManager_(taskManager) {}

  void setTrigger(const tChannelTail& trigger) { trigger_ = trigger; }

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override;

 private:
  tSingleFifoAdapterRegMap& fifoAdapter_;
  tResampTEsTaskManagerRegMap& taskManager_;
  tChannelTail trigger_;
};

}  // namespace nQelPellam100
