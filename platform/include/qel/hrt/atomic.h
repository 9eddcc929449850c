#pragma once

#include <qel/types.h>

#include <atomic>

/// The counter through which a driver and the resource libraries share a chip.
class tSyncAtomicU32 : public std::atomic<u32> {
 public:
  constexpr explicit tSyncAtomicU32(u32 value = 0) : atomic(value) {}
};
