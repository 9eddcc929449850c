#pragma once

#include "primitives/primitive.h"
#include "settings/records/timing_engine_data.h"

namespace nQelPellam100 {

class tFalunAnalogInterfaceRegMap;
class tResamplingVibrex_FIFOAdapterPrimitive;

/// Runs the converter with which Falun measures its own outputs. Its samples go through the FIFO of a timing engine,
/// which a task must therefore hold too.
class tFalunCalAITimingEnginePrimitive final : public iHardwarePrimitive, public iTaskSteps {
 public:
  tFalunCalAITimingEnginePrimitive(tFalunAnalogInterfaceRegMap& analogInterface,
                                   tResamplingVibrex_FIFOAdapterPrimitive& fifo)
      : analogInterface_(analogInterface), fifo_(fifo) {}

  void setTimingSettings(const tFalunCalAITimingData& settings, tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  // These change the hardware only; the next commit applies the settings again. An unknown value is kBadState.
  void applyChannelConfiguration(i32 configuration, tStatus2& status);
  void applyTimingEngineMode(i32 mode, tStatus2& status);

  /// Null under an error.
  tResamplingVibrex_FIFOAdapterPrimitive* getFIFOAdapter(tStatus2& status) const {
    return status.isFatal() ? nullptr : &fifo_;
  }

 private:
  void applyConfiguration(tStatus2& status);

  tFalunAnalogInterfaceRegMap& analogInterface_;
  tResamplingVibrex_FIFOAdapterPrimitive& fifo_;
  // The adapter keeps the timing part.
  u32 wordA_ = 0;
  i32 channelConfiguration_ = 0;
  i32 mode_ = 1;
  u32 wordD_ = 0;
};

}  // namespace nQelPellam100
