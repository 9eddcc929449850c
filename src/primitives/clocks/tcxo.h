#pragma once

#include "primitives/primitive.h"

namespace nQelPellam100 {

class iPXIe8676_TimebaseFreqMeasurerRegMap;

/// Counts a resampling module's TCXO with the FPGA's frequency measurer.
class tResamplingVibrex_TCXOPrimitive final : public iHardwarePrimitive {
 public:
  tResamplingVibrex_TCXOPrimitive(iPXIe8676_TimebaseFreqMeasurerRegMap& measurer, bool simulated)
      : measurer_(measurer), simulated_(simulated) {}

  /// A 24-bit count; 0 on a simulated device and after an error.
  u32 measure(tStatus2& status);

 private:
  void waitWhileBusy(tStatus2& status);

  iPXIe8676_TimebaseFreqMeasurerRegMap& measurer_;
  const bool simulated_;
};

}  // namespace nQelPellam100
