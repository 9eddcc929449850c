#pragma once

#include "frame/namespaces.h"

/// The bridge chip's interrupt control register. It is written as pairs of set and clear bits.
namespace nQelPellam100::nInterruptControl {

inline constexpr u32 kRegister = 0x5C;

inline constexpr u32 kEnable = 1u << 31;
inline constexpr u32 kDisable = 1u << 30;
inline constexpr u32 kEndOfService = 1u << 1;
/// Written, it arms the status ring; it reads 0 while an interrupt waits for service.
inline constexpr u32 kArm = 1u << 0;

/// The two fixed sources, as bits of a ring entry and of an enable mask.
inline constexpr u32 kFixedSources[] = {1u << 9, 1u << 11};

}  // namespace nQelPellam100::nInterruptControl
