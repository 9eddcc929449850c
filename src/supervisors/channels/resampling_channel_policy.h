#pragma once

#include "primitives/channels/resampling/channel_config.h"
#include "supervisors/channels/channel_supervisor.h"

namespace nQelVarnel100 {

/// In: u32, a kind of error. Out: u32, the task's channels that have had it since they were last asked.
inline constexpr u32 kControlGetChannelErrors = 805;

/// False when the primitive does not know the kind; the out block then gets 0.
inline bool handleChannelErrorQuery(tResamplingVibrexChannelConfigPrimitive& primitive, const tControlRequest& request,
                                    tStatus2& status) {
  if (!request.needsIn(status) || !request.needsOut(status)) return false;
  // The end of a block stays the warning that it is.
  const u32 identifier = request.in->readU32(status.word());
  u32 channels = 0;
  const bool known = primitive.getChannelErrors(identifier, channels, status);
  request.out->writeU32(channels, status.word());
  return known;
}

/// The channel policy of every family with resampling timing engines.
struct tResamplingChannelPolicy : tChannelPolicy {
  static bool handleControl(const tControlRequest& request, tResamplingVibrexChannelConfigPrimitive& primitive,
                            tStatus2& status) {
    return request.code == kControlGetChannelErrors && handleChannelErrorQuery(primitive, request, status);
  }
};

}  // namespace nQelVarnel100
