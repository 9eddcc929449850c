#pragma once

#include <array>

#include "drivers/base/chipset.h"

// The two orders in which the routing data of a module with a timing controller list its routables.

namespace nQelVarnel100 {

using tControllerRoutables = std::array<iRoutableResource*, tChipset::kMaxCounters + 3>;

/// Where the controller's PLL clocks the engine.
inline tControllerRoutables routablesWithPLL(tChipset& chipset, iRoutableResource* engine, iRoutableResource* lines) {
  const auto counter = [&](u32 index) { return chipset.getCounterRoutable(index); };
  return {engine, counter(0), counter(1), counter(2), counter(3), chipset.getPLL(), lines};
}

/// Where the module has a clock of its own.
inline tControllerRoutables routablesWithoutPLL(tChipset& chipset, iRoutableResource* engine,
                                                iRoutableResource* lines) {
  const auto counter = [&](u32 index) { return chipset.getCounterRoutable(index); };
  return {nullptr, engine, counter(0), counter(1), counter(2), counter(3), lines};
}

}  // namespace nQelVarnel100
