#pragma once

#include "frame/device_codes.h"
#include "settings/accessory_settings.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

// The control codes of the front ends; each supervisor takes some of them.
inline constexpr u32 kControlSetAccessoryFlag0 = 809;
inline constexpr u32 kControlSetAccessoryFlag1 = 810;
inline constexpr u32 kControlSetAccessoryLED = 811;
inline constexpr u32 kControlGetAccessoryLED = 812;
inline constexpr u32 kControlSetAccessoryBit7 = 813;
inline constexpr u32 kControlResetAccessory = 814;

/// A supervisor of a primitive that its driver publishes only while that kind of accessory is attached. With nothing
/// reserved, a control code still checks its blocks but has no effect.
template <class tSettings, class tPrimitive>
class tFrontEndSupervisor : public tReservingSupervisor<tSettings, tPrimitive> {
 public:
  tFrontEndSupervisor(const tSupervisorTraits& traits, const tOrigin& notAttached)
      : tReservingSupervisor<tSettings, tPrimitive>(traits), notAttached_(notAttached) {}

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return this->settings().identifier; }

  void onReserve(tStatus2& status) override {
    tReservingSupervisor<tSettings, tPrimitive>::onReserve(status);
    if (status.getCode() != kResourceNotFound) return;
    releaseStatus2(status);
    setTStatus2(status, kAccessoryNotSupported, notAttached_);
  }

  tOrigin notAttached_;
};

}  // namespace nQelVarnel100
