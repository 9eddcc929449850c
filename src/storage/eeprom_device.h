#pragma once

#include <qel/broker/object.h>

#include <bit>
#include <concepts>
#include <span>

#include "frame/status.h"

namespace nQelPellam100 {

using tBytes = std::span<u8>;
using tConstBytes = std::span<const u8>;

/// A request beyond a store, or contents that lead nowhere, share the code of a part that does not answer.
inline constexpr i32 kStorageFault = kHardwareTimeout;

/// The byte orders 1 and 2 keep the stored order; any other reverses the whole span, on devices that honour it.
inline constexpr u32 kStoredOrder = 1;
constexpr bool reversesBytes(u32 byteOrder) { return byteOrder != kStoredOrder && byteOrder != 2; }

enum class tAccessMode : u32 { kRead = 0, kWrite = 1, kIdle = 2 };

/// A non-volatile store with a copy in RAM. It starts idle, and its callers serialise access.
class iEEPROMDevice : public tImplements<iEEPROMDevice> {
 public:
  /// These two go to the part; the write is durable when it returns.
  virtual void readBytes(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) = 0;
  virtual void writeBytes(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) = 0;

  /// These two touch only the copy.
  virtual void readValue(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) = 0;
  virtual void writeValue(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) = 0;

  /// Drops the pending changes.
  virtual void refresh(tStatus2& status) = 0;
  /// Writes the pending changes to the part.
  virtual void commit(tStatus2& status) = 0;
  /// Reads the copy from the part again, changed or not.
  virtual void reload(tStatus2& status) = 0;

  virtual void setReadMode(tStatus2& status) = 0;
  virtual void setWriteMode(tStatus2& status) = 0;
  virtual void setIdleMode(tStatus2& status) = 0;

  /// Prepares a range for rewriting, on the parts that gain from it.
  virtual void eraseRange(u32 /*address*/, u32 /*length*/, u32 /*byteOrder*/, tStatus2& /*status*/) {}
};

/// A number as every store keeps it: low byte first.
template <std::unsigned_integral T>
tBytes storedBytesOf(T& number) {
  static_assert(std::endian::native == std::endian::little);
  return {reinterpret_cast<u8*>(&number), sizeof number};
}

template <std::unsigned_integral T>
T readNumber(iEEPROMDevice& device, u32 address, tStatus2& status) {
  T number = 0;
  device.readBytes(address, storedBytesOf(number), kStoredOrder, status);
  return number;
}

/// Leaves the device idle, also after a failure.
inline void returnToIdle(iEEPROMDevice& device, tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { device.setIdleMode(step); });
}

}  // namespace nQelPellam100
