#pragma once

#include "drivers/output/driver_without_fpga.h"
#include "frame/sync.h"

namespace nQelPellam100 {
class tAccChangeDetectionPrimitive;
class tQuarroChannelPrimitive;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

namespace nDriverControl {
/// In: u32 mask, u32 value. Unless the mask is 0, its output lines are cleared and then all of the value's are set.
/// Out: u32, the input lines.
inline constexpr u32 kExchangeAmplifierLines = 74;
}  // namespace nDriverControl

/// The power amplifier: two channels on the timing controller's static lines, and a serial EEPROM. It has no routing,
/// and keeps the timing controller's own resources to itself.
class tQuarroDriver final : public tImplements<tQuarroDriver, tDriverWithoutFPGA> {
 public:
  tQuarroDriver();
  ~tQuarroDriver() override;

  void attach(const tGUID& deviceGUID, tDeviceHandle deviceHandle, tStatus2& status) override;
  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  void addRegisterLayouts(tStatus2& status) override;
  void createEEPROM(tStatus2& status) override { createStorage(tMemoryLayout::kQuarro, status); }
  void createResources(tStatus2& status) override;
  void createResourcePools(tStatus2& status) override;
  void createRoutables(tStatus2&) override {}
  void publishResources(tStatus2& status) override { publishFamilyResources(status); }
  void destroyResources(tStatus2& status) override;

  void exchangeLines(const tControlRequest& request, tStatus2& status);

  tMutex outputLock_;  // for the register of the output lines, which the channels change too
  tOwnedPointerVector<tQuarroChannelPrimitive> channels_;
  tOwned<tAccChangeDetectionPrimitive> changeDetection_;
};

}  // namespace nQelVarnel100
