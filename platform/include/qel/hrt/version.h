#pragma once

#include <qel/types.h>

#include <compare>

/// The packed version word: major (bits 31-24), minor (23-20), update (19-16), phase (15-14) and build (13-0).
struct tSSVersion {
  enum tPhase : u32 { kDevelopment, kAlpha, kBeta, kFinal };

  /// Room for the longest text and its terminator.
  static constexpr size_t kTextSize = 16;

  static constexpr tSSVersion make(u32 major, u32 minor, u32 update, tPhase phase, u32 build) {
    return {major << 24 | minor << 20 | update << 16 | phase << 14 | build};
  }

  constexpr u32 getMajor() const { return word >> 24; }
  constexpr u32 getMinor() const { return word >> 20 & 0xF; }
  constexpr u32 getUpdate() const { return word >> 16 & 0xF; }
  constexpr tPhase getPhase() const { return static_cast<tPhase>(word >> 14 & 0x3); }
  constexpr u32 getBuild() const { return word & 0x3FFF; }

  /// Writes the form "25.5.0f116" into at least kTextSize characters.
  void toString(char* text) const;

  friend constexpr auto operator<=>(tSSVersion, tSSVersion) = default;

  u32 word = 0;
};
