#pragma once

#include <qel/broker/guid.h>

#include "accessories/detection/change_detection.h"
#include "accessories/event_handler.h"

namespace nQelPellam100 {

/// Hands each change of the detection line to the checking thread, which may use the serial link.
class tAccDetectionLineResolver final : public iAccLineResolver {
 public:
  explicit tAccDetectionLineResolver(const tGUID& deviceGUID) : deviceGUID_(deviceGUID) {}
  void lineChanged(u32 value, tStatus2& status) override;

 private:
  tGUID deviceGUID_;
};

/// Tells the driver at once when accessory power has tripped.
class tAccPowerTripLineResolver final : public iAccLineResolver {
 public:
  tAccPowerTripLineResolver(iAccessoryEventHandler* eventHandler, tStatus2& status);
  void lineChanged(u32 value, tStatus2& status) override;

 private:
  iAccessoryEventHandler* eventHandler_;
};

}  // namespace nQelPellam100
