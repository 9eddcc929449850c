#pragma once

#include <qel/hrt/version.h>

#include <compare>
#include <span>
#include <string_view>

#include "frame/status_record.h"

namespace nQelPellam100 {

/// The letters of the phases 0 to 3: development, alpha, beta, final.
inline constexpr std::string_view kPhaseLetters = "dabf";

/// "25.5.0f292"_version is the packed word 0x1950C124.
consteval tSSVersion operator""_version(const char* text, size_t length) {
  u32 numbers[4] = {};
  u32* number = numbers;
  u32 phase = 0;
  for (char c : std::string_view(text, length)) {
    if (c >= '0' && c <= '9') {
      *number = *number * 10 + (c - '0');
    } else {
      if (c != '.') phase = kPhaseLetters.find(c);
      ++number;
    }
  }
  return tSSVersion::make(numbers[0], numbers[1], numbers[2], tSSVersion::tPhase(phase), numbers[3]);
}

/// The version of a register or storage map. The default is the empty version, 0.0.0d0.
struct tRegiVersion {
  tSSVersion packed = {};
  u32 extendedBuild = 0;  // the whole build when the packed word cannot hold it

  /// Word by word, so an extended build sorts below build 1 of the same version.
  auto operator<=>(const tRegiVersion&) const = default;
};
static_assert(sizeof(tRegiVersion) == 8);

inline constexpr size_t kVersionTextSize = 32;

/// Reads "1.2.3b4" or the compact "123b4". Null, an empty text and every error give the empty version.
tRegiVersion parseVersion(const char* text, tStatus& status);

void formatVersion(const tRegiVersion& version, std::span<char, kVersionTextSize> text, tStatus& status);

/// A field out of range gives kVersionOutOfRange and leaves the record as it was.
void packVersion(tRegiVersion& version, u32 major, u32 minor, u32 update, u32 phase, u32 build, tStatus& status);

/// Formats into a buffer whose last byte always ends up a terminator; negative when the text did not fit.
[[gnu::format(printf, 3, 4)]] i32 formatBounded(char* buffer, size_t size, const char* format, ...);

}  // namespace nQelPellam100
