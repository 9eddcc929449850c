#include "primitives/routing/engine_routable.h"

#include "primitives/engines/timing_engine.h"

namespace nQelPellam100 {
namespace {

struct tSignal {
  u32 number;
  u32 tVibrexTriggerSettings::*word;
};

constexpr tSignal kSignals[] = {
    {8, &tVibrexTriggerSettings::startTerminal},     {9, &tVibrexTriggerSettings::startPolarity},
    {6, &tVibrexTriggerSettings::referenceTerminal}, {7, &tVibrexTriggerSettings::referencePolarity},
    {0, &tVibrexTriggerSettings::pauseTerminal},     {1, &tVibrexTriggerSettings::pausePolarity},
    {16, &tVibrexTriggerSettings::syncTerminal},     {17, &tVibrexTriggerSettings::syncOption},
};

}  // namespace

void tVibrexTimingEngineRoutable::route(u32 signal, u32 value, tStatus2& status) {
  if (status.isFatal()) return;
  for (const tSignal& known : kSignals) {
    if (known.number != signal) continue;
    routes_.*known.word = value;
    return;
  }
  setTStatus2(status, kBadSelector, {"tVibrexTimingEngineRoutable", 82});
}

u32 tVibrexTimingEngineRoutable::readRegister(tStatus2& status) {
  engine_.setTriggerSettings(routes_, status);
  return 0;
}

}  // namespace nQelPellam100
