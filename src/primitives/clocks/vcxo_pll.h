#pragma once

#include "primitives/clocks/pll.h"

namespace nQelPellam100 {

class tPxie8535_ClockingControlRegMap;

/// The PLL around the 8535's VCXO. It has one setting, `kDefaultPLLSetting`.
class tOnboardVCXO_PLLPrimitive final : public tModulePLL {
 public:
  /// The map must outlive the PLL, which writes to it when it is destroyed.
  tOnboardVCXO_PLLPrimitive(tPxie8535_ClockingControlRegMap& clocking, tStatus2& status);
  ~tOnboardVCXO_PLLPrimitive() override { switchOff(); }

  void initialize(tStatus2& status) { tModulePLL::initialize(kDefaultPLLSetting, kPLLSourceOnboard, status); }
  void acquire(u32 source, tStatus2& status) { tModulePLL::acquire(source, kDefaultPLLSetting, status); }

 private:
  void writeCommand(u32 bits, tStatus2& status) override;
  u32 readState(tStatus2& status) override;
  void writeSetting(u32 setting, tStatus2& status) override;
  void writeReferenceSelect(u32 select, tStatus2& status) override;

  tPxie8535_ClockingControlRegMap& clocking_;
};

}  // namespace nQelPellam100
