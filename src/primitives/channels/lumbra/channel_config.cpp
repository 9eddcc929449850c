#include "primitives/channels/lumbra/channel_config.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "tLumbraChannelConfigPrimitive";
}  // namespace

tLumbraChannelConfigPrimitive::tLumbraChannelConfigPrimitive(const tChannelConfigParts& parts,
                                                             tLumbraFrontEnd& frontEnd, tStatus2& status)
    : tResamplingVibrexChannelConfigPrimitive(parts, status),
      analogInterface_(frontEnd),
      trigger_(parts.fifoAdapter, parts.taskManager) {
  addModule(analogInterface_, status);
  addModule(trigger_, status);
}

void tLumbraChannelConfigPrimitive::setChannelSettings(const tLumbraChannelConfigData& settings, tStatus2& status) {
  reportFailure(settings.channelRecords, status, {kSource, __LINE__});
  if (status.isFatal()) return;
  setHead(settings.head);
  analogInterface_.setRecords(settings.entries, status);
  trigger_.setTrigger(settings.tail);
}

}  // namespace nQelPellam100
