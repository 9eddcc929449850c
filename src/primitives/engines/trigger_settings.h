#pragma once

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// The terminals that are routed into a module's timing engine, in the routing library's numbers.
struct tVibrexTriggerSettings {
  static constexpr u32 kNoTerminal = 0;
  /// The driver gives the signal itself.
  static constexpr u32 kSoftware = 1;

  u32 startTerminal = kSoftware;      // word 0
  u32 startPolarity = 0;              // word 1
  u32 referenceTerminal = kSoftware;  // word 2
  u32 referencePolarity = 0;          // word 3
  u32 pauseTerminal = kNoTerminal;    // word 4
  u32 pausePolarity = 0;              // word 5
  u32 syncTerminal = kSoftware;       // word 6
  u32 syncOption = 0;                 // word 7; 0, 1 or 2

  bool operator==(const tVibrexTriggerSettings&) const = default;
};

}  // namespace nQelPellam100
