#pragma once

#include "frame/sequence.h"

namespace nQelPellam100 {

/// A byte-addressable store behind a cache, as the register-access server drives it. Set and get work on the cache;
/// write and read go through to the hardware. Only a `force` of exactly 1 forces.
class iRegMemory {
 public:
  static constexpr u32 kForce = 1;

  virtual ~iRegMemory() = default;

  virtual void flushRange(u32 address, u32 count, u32 force, tStatus2& status) = 0;
  virtual void flushAll(u32 force, tStatus2& status) = 0;
  virtual void setBytes(u32 address, const tSequence<u8>& data, tStatus2& status) = 0;
  virtual void writeBytes(u32 address, const tSequence<u8>& data, u32 force, tStatus2& status) = 0;
  // Both resize `data` to the count.
  virtual void getBytes(u32 address, u32 count, tSequence<u8>& data, tStatus2& status) = 0;
  virtual void readBytes(u32 address, u32 count, tSequence<u8>& data, tStatus2& status) = 0;
  virtual u32 getSize(tStatus2& status) = 0;
};

}  // namespace nQelPellam100
