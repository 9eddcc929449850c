#pragma once

#include "primitives/channels/command_completion.h"
#include "primitives/engines/resampling_engine.h"

namespace nQelPellam100 {

class tOrlanAnalogInterfaceRegMap;
class tOrlanControlTimeOrFreqModesRegMap;

/// A resampling engine whose commit also switches the module between its time and frequency modes. The switch completes
/// by interrupt, so the driver registers the engine with its proxy, at the module-wide status word.
class tOrlanVibrexTimingEnginePrimitive final : public tResamplingVibrexTimingEnginePrimitive,
                                                public iHardwarePrimitive {
 public:
  /// The maps outlive the engine.
  tOrlanVibrexTimingEnginePrimitive(const tResamplingEngineParts& parts, tOrlanControlTimeOrFreqModesRegMap& modes,
                                    u32 interruptBit, tOrlanAnalogInterfaceRegMap& frontEnd, bool simulated,
                                    tStatus2& status);
  ~tOrlanVibrexTimingEnginePrimitive() override;

  // Both also report what the front end has latched.
  void commit(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  u32 handleInterrupt(const u16* statusWord, tStatus2& status) override;

 private:
  void changeMode(tStatus2& status);

  tOrlanControlTimeOrFreqModesRegMap& modes_;
  const u32 interruptMask_;
  tOrlanAnalogInterfaceRegMap& frontEnd_;
  const bool simulated_;
  tCommandCompletion modeChanged_;
};

}  // namespace nQelPellam100
