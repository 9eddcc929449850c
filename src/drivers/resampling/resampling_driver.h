#pragma once

#include "drivers/base/driver.h"
#include "primitives/clocks/resampling_pll.h"

namespace nQelVarnel100 {

namespace nDriverControl {
/// In: u32, the setting.
inline constexpr u32 kConfigurePLL = 80;
}  // namespace nDriverControl

/// The base of the drivers whose modules have a sample-clock PLL of their own. A family makes `pll_` in
/// `createResources` and deletes it in `destroyResources`, before the interface that it writes to.
class tResamplingVibrexDriver : public tImplements<tResamplingVibrexDriver, tPXIe_VXDriver> {
 public:
  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 protected:
  /// A soft reset carries the PLL's setting over, on the models that ask for that.
  void reset(bool withReboot, tStatus2& status) override;
  /// Also fails on a permanent fault of the PLL.
  bool selfTest(tStatus2& status) override;

  // The parameters are read from the registry anew for every control code 80 and every reset.
  virtual void readPLLDebounceParameters(u32& high, u32& low, tStatus2& status);
  /// For the families that can debounce their PLL's lock signal.
  virtual void applyPLLDebounce(u32 /*high*/, u32 /*low*/, tStatus2&) {}
  virtual void getInitialPLLSource(u32& source, tStatus2& status);
  /// Does nothing after a load failure.
  virtual void configurePLL(u32 setting, u32 source, tStatus2& status);

  tOwned<tResamplingVibrex_PLLPrimitive> pll_;

 private:
  void refreshPLLDebounce(tStatus2& status);
  void programPLL(u32 setting, tStatus2& status);
  bool requirePLL(tStatus2& status) const;
};

}  // namespace nQelVarnel100
