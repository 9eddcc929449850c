#include "accessories/supervisors/morvik_supervisor.h"

namespace nQelVarnel100 {

namespace {

constexpr char kSource[] = "tMorvikAccessorySupervisor";

}  // namespace

tMorvikAccessorySupervisor::tMorvikAccessorySupervisor()
    : tImplements({.actions = kSupportsCommit | kSupportsArm | kSupportsUncommit, .unknownCode = {kSource, 277}},
                  {kSource, 115}) {}

void tMorvikAccessorySupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  tMorvikAccessoryPrimitive* accessory = primitive();
  u32 value = 0;
  u32 channel = 0;
  const auto readArguments = [&] { return request.read(status, value, channel) && accessory; };
  switch (request.code) {
    case kActionCommit:
      if (accessory) accessory->configureChannel(settings().data, status);
      break;
    case kActionArm:
      if (accessory) accessory->waitSettled(status);
      break;
    case kActionUncommit:
      if (accessory) accessory->releaseChannel(settings().data, status);
      break;
    case kControlSetAccessoryFlag0:
      if (readArguments()) accessory->setChannelFlag0(static_cast<u8>(value), channel, status);
      break;
    case kControlSetAccessoryFlag1:
      if (readArguments()) accessory->setChannelFlag1(static_cast<u8>(value), channel, status);
      break;
    case kControlSetAccessoryBit7:
      if (readArguments()) accessory->setChannelBit7(channel, status);
      break;
    case kControlResetAccessory:
      if (accessory) accessory->resetChannels(status);
      break;
    default:
      refuseUnlessSupported(request, status);
  }
}

}  // namespace nQelVarnel100
