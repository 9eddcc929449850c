#pragma once

#include "primitives/routing/routable.h"

#include "frame/status.h"
#include "primitives/engines/trigger_settings.h"

namespace nQelPellam100 {

class tBaseVibrexTimingEnginePrimitive;

/// Collects the routes into a module's timing engine; they reach the hardware when the engine commits.
class tVibrexTimingEngineRoutable final : public tRoutable {
 public:
  explicit tVibrexTimingEngineRoutable(tBaseVibrexTimingEnginePrimitive& engine) : engine_(engine) {}

  /// kBadSelector for a signal that the engine does not have.
  void route(u32 signal, u32 value, tStatus2& status) override;
  /// Hands the routes to the engine.
  u32 readRegister(tStatus2& status) override;

 private:
  tBaseVibrexTimingEnginePrimitive& engine_;
  tVibrexTriggerSettings routes_;
};

}  // namespace nQelPellam100
