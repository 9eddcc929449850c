#pragma once

#include "drivers/base/chipset.h"

namespace nQelVarnel100 {

/// The blocks that every module with a timing controller uses. A family adds its engine.
inline constexpr tDeviceRegisterLayout kControllerLayout{
    .boardServices = nControllerBlocks::kBoardServices,
    .busInterface = nControllerBlocks::kBusInterface,
    .counter = nControllerBlocks::kCounters,
    .endpoint = nControllerBlocks::kEndpoint,
    .streamCircuit = nControllerBlocks::streamCircuits(5),
    .triggers = nControllerBlocks::kTriggers,
    .counterMappedIO = kCounterMappedIO,
};

constexpr tDeviceRegisterLayout withDigitalIO(tDeviceRegisterLayout layout) {
  layout.digitalInput = nControllerBlocks::kDigitalInput;
  layout.digitalOutput = nControllerBlocks::kDigitalOutput;
  return layout;
}

}  // namespace nQelVarnel100
