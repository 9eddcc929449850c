#pragma once

#include "accessories/front_ends/cal_configuration_primitive.h"
#include "drivers/base/accessory_port.h"

namespace nQelVarnel100 {

/// The calibration accessory, for one task at a time.
class tCalAccessorySet final : public tAccessorySet {
 public:
  tCalAccessorySet(iAccCommunicator& communicator, bool simulated, tStatus2& status)
      : tAccessorySet(communicator, simulated), map_(link, status) {
    resources.addExclusive(tResourceName::kPXIe_VX_CalAccessory, &primitive_, status);
  }

 private:
  tVxExpressAccessory map_;
  tCalAccessoryConfigurationPrimitive primitive_{map_};
};

}  // namespace nQelVarnel100
