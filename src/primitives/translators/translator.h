#pragma once

#include <span>

#include "frame/status_view.h"

namespace nQelPellam100 {

/// The attribute values `first` to `last`, which translate to the register codes from `code` upwards.
struct tTranslationRun {
  constexpr tTranslationRun(u32 value, u32 code) : first(value), last(value), code(code) {}
  constexpr tTranslationRun(u32 first, u32 last, u32 code) : first(first), last(last), code(code) {}

  u32 first;
  u32 last;
  u32 code;
};

/// Turns one of the framework's enumerations into register codes, and is called like a function. A listed value is
/// translated whatever the status holds; any other reports kBadState and gives the fallback.
struct tTranslator {
  std::span<const tTranslationRun> table;
  u32 fallback;
  tOrigin origin;

  u32 operator()(u32 value, tStatusView status) const;
};

}  // namespace nQelPellam100
