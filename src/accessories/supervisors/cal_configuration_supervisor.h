#pragma once

#include "accessories/front_ends/cal_configuration_primitive.h"
#include "settings/accessory_settings.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

/// Takes a `tCalAccessoryConfigurationData` and plays it at once.
inline constexpr u32 kControlConfigureCalAccessory = 69;

/// Lets a calibration task switch the calibration accessory, and leaves it as the settings say when the task lets go.
class tCalAccessoryConfigurationSupervisor final
    : public tImplements<
          tCalAccessoryConfigurationSupervisor,
          tReservingSupervisor<tCalAccessoryConfigurationSettings, tCalAccessoryConfigurationPrimitive>> {
 public:
  tCalAccessoryConfigurationSupervisor();

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().identifier; }
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;
};

}  // namespace nQelVarnel100
