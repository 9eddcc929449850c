/*
 * Builds the channel supervisors of one dynamic-signal input and two outputs from the shared
 * template. The input's is a plain alias, while each output's adds a layer that narrows the
 * reservation to the channels in the settings. That layer acts in the configure step, because
 * narrowing affects only reservations made after it.
 */
#pragma once

#include "primitives/channels/dynamic_signal/falun_channel_config.h"
#include "primitives/channels/dynamic_signal/pxie_8676_input_config.h"
#include "primitives/channels/dynamic_signal/pxie_8676_output_config.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/resampling_channel_policy.h"

namespace nQelVarnel100 {

using tPXIe_8676AIChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tPXIe_8676AIChannelConfigPrimitive, tPXIe_8676AIChannelConfigSettings,
                                tResamplingChannelPolicy>;

// The outputs' supervisors before they are narrowed. They are classes in their own right.
using tFalunUnmaskedChannelSupervisor =
    tChannelInterfaceSupervisor<tFalunChannelConfigPrimitive, tFalunChannelConfigSettings, tResamplingChannelPolicy>;
using tPXIe_8676AOUnmaskedChannelSupervisor =
    tChannelInterfaceSupervisor<tPXIe_8676AOChannelConfigPrimitive, tPXIe_8676AOChannelConfigSettings,
                                tResamplingChannelPolicy>;

/// Reserves only the task's channels, so that another task can have the module's other output.
template <class tSelf, class tUnmasked>
class tChannelMaskSupervisor : public tImplements<tSelf, tUnmasked> {
  void onConfigure(tStatus2& status) override {
    tUnmasked::onConfigure(status);
    this->settings().checkContainers(status);
    // If the container check left a fatal status, `narrowToChannels` does not take over this mask,
    // so a channel mask from refused settings never becomes the one to reserve.
    this->narrowToChannels(this->settings().data.head.channelMask, status);
  }
};

class tFalunChannelInterfaceSupervisor final
    : public tChannelMaskSupervisor<tFalunChannelInterfaceSupervisor, tFalunUnmaskedChannelSupervisor> {};

class tPXIe_8676AOChannelInterfaceSupervisor final
    : public tChannelMaskSupervisor<tPXIe_8676AOChannelInterfaceSupervisor, tPXIe_8676AOUnmaskedChannelSupervisor> {};

}  // namespace nQelVarnel100
