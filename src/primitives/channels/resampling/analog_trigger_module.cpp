#include "primitives/channels/resampling/analog_trigger_module.h"

#include <iterator>

#include "primitives/translators/channel_translators.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tResamplingVibrexAnalogTriggerModule";

struct tTriggerMode {
  bool edge;
  bool window;  // takes its levels in the other order
};

constexpr tTriggerMode kModes[] = {{true, false}, {false, false}, {false, true}, {false, false}, {true, false}};

}  // namespace

void tResamplingVibrexAnalogTriggerModule::commit(tStatus2& status) {
  fifoAdapter_.control.writeTriggerHold(1, status);
  if (status.isFatal() || trigger_.mode == kNoAnalogTrigger) return;
  if (static_cast<u32>(trigger_.mode) >= std::size(kModes)) {
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
    return;
  }

  const tTriggerMode mode = kModes[trigger_.mode];
  fifoAdapter_.configuration.setTriggerEdge(mode.edge, status)
      .setTriggerWindow(mode.window, status)
      .writeTriggerSelector(trigger_.selector, status);
  fifoAdapter_.firstTriggerLevel.writeRegister(mode.window ? trigger_.secondLevel : trigger_.firstLevel, status);
  fifoAdapter_.secondTriggerLevel.writeRegister(mode.window ? trigger_.firstLevel : trigger_.secondLevel, status);
  taskManager_.analogTriggerDelay.writeBits9To0(trigger_.delay, status);
}

void tResamplingVibrexAnalogTriggerModule::arm(tStatus2& status) {
  if (trigger_.mode != kNoAnalogTrigger) fifoAdapter_.control.writeTriggerHold(0, status);
}

void tResamplingVibrexAnalogTriggerModule::disarm(tStatus2& status) {
  fifoAdapter_.control.writeTriggerHold(1, status);
}

}  // namespace nQelPellam100
