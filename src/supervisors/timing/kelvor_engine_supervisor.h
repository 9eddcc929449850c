#pragma once

#include "supervisors/timing/resampling_engine_supervisors.h"

namespace nQelVarnel100 {

/// Served by a Kelvor channel supervisor. In: u32 count, that many u32 channels. Out: the count, the lane of each
/// channel, and the mask of the task's DSP synchronizers.
inline constexpr u32 kControlGetChannelPositions = 815;

/// A Kelvor FIFO is filled by lane, and the lanes are known only once the channels are reserved. So at `connect` this
/// asks the task's channel supervisor for them, and gives the engine its channel list anew.
class tKelvorVibrexTimingEngineSupervisor final
    : public tImplements<tKelvorVibrexTimingEngineSupervisor,
                         tHoldOffEngineSupervisor<tResamplingVibrexTimingEnginePrimitive>> {
 public:
  tKelvorVibrexTimingEngineSupervisor();

 private:
  void onConnect(tStatus2& status) override { exchangeChannelData(status); }

  void exchangeChannelData(tStatus2& status);
  /// Replaces the channels by their lanes, and fills in the synchronizers.
  void askPeer(tVibrexTimingPart& timing, tStatus2& status);
};

}  // namespace nQelVarnel100
