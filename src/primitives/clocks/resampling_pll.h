#pragma once

#include "primitives/clocks/pll.h"

namespace nQelPellam100 {

class iPXIe8676_ClockingControlRegMap;

/// The sample-clock PLL of a resampling module.
class tResamplingVibrex_PLLPrimitive : public tModulePLL {
 public:
  /// The interface must outlive the PLL, which writes to it when it is destroyed.
  tResamplingVibrex_PLLPrimitive(iPXIe8676_ClockingControlRegMap& clocking, u32 interruptBit, tStatus2& status);
  ~tResamplingVibrex_PLLPrimitive() override { switchOff(); }

  /// The setting in force; kBadState while there has been none.
  u32 getConfiguredValue(tStatus2& status);

 private:
  void writeCommand(u32 bits, tStatus2& status) final;
  u32 readState(tStatus2& status) final;
  void writeSetting(u32 setting, tStatus2& status) final;
  void writeReferenceSelect(u32 select, tStatus2& status) final;

  iPXIe8676_ClockingControlRegMap& clocking_;
};

/// Eskarel's, which its users leave alone on a simulated device.
class tEskarelPLLPrimitive final : public tResamplingVibrex_PLLPrimitive {
 public:
  tEskarelPLLPrimitive(iPXIe8676_ClockingControlRegMap& clocking, u32 interruptBit, bool simulated, tStatus2& status)
      : tResamplingVibrex_PLLPrimitive(clocking, interruptBit, status), simulated_(simulated) {}

  bool isSimulated() const { return simulated_; }

 private:
  const bool simulated_;
};

}  // namespace nQelPellam100
