#pragma once

#include "frame/namespaces.h"

namespace nQelPellam100 {

// The halves of a 16-bit address, as serial devices take them.
constexpr u8 highByte(size_t address) { return static_cast<u8>(address >> 8); }
constexpr u8 lowByte(size_t address) { return static_cast<u8>(address); }

}  // namespace nQelPellam100
