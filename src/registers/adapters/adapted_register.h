#pragma once

#include <array>

#include "registers/adapters/register_adapter.h"

namespace nQelPellam100 {

struct tAdapterKind {
  bool isShadowed = false;
  bool isWritable = false;
  bool isReadable = false;
};

struct tAdapterField {
  u8 high;
  u8 low;
  bool isWriteOnly = false;  // although its register can be read
};

/// A member of a sub-map interface: the owner of one adapter, whatever the register's kind.
class tAdapterSlot {
 public:
  /// False only in an interface object that is not complete.
  bool isConnected() const { return adapter_ != nullptr; }

 protected:
  iRegisterAdapter& adapter() const { return *adapter_; }

 private:
  friend class iSubMapInterface;

  tOwned<iRegisterAdapter> adapter_;
};

/// A register as the primitives see it, whichever engine stands behind it. An operation that its kind or its field
/// lacks does not compile. Fields count from 0 in ascending order, and values are cut to fit.
template <tAdapterKind kKind, tAdapterField... kFields>
class tAdaptedRegister : public tAdapterSlot {
  static constexpr std::array kFieldList{kFields...};
  template <size_t kField>
  static constexpr tBits kBitsOf{kFieldList[kField].high, kFieldList[kField].low};

  static constexpr bool kWritesShadow = kKind.isWritable && kKind.isShadowed;
  static constexpr bool kWritesDirectly = kKind.isWritable && !kKind.isShadowed;

 public:
  static constexpr bool isWritable() { return kKind.isWritable; }
  static constexpr bool isReadable() { return kKind.isReadable; }

  /// Changes the cache, which becomes dirty if the value is new.
  tAdaptedRegister& setValue(u32 value, tStatus2& status)
    requires kWritesShadow
  {
    adapter().setBits(tBits(31, 0), value, status);
    return *this;
  }

  /// Reaches the hardware if the value is new, the register dirty or the write forced.
  tAdaptedRegister& writeValue(u32 value, tStatus2& status, bool force = false)
    requires kWritesShadow
  {
    adapter().writeValue(value, status, force);
    return *this;
  }

  /// Always reaches the hardware, even through a map that keeps a cache for the register.
  tAdaptedRegister& writeValue(u32 value, tStatus2& status)
    requires kWritesDirectly
  {
    adapter().writeValue(value, status, true);
    return *this;
  }

  /// Writes a dirty cache.
  void flush(tStatus2& status)
    requires(kKind.isWritable)
  {
    adapter().flush(status);
  }

  u32 readValue(tStatus2& status)
    requires(kKind.isReadable)
  {
    return adapter().readValue(status);
  }

  /// Reads the hardware into the cache, replacing changes that were not flushed.
  void refresh(tStatus2& status)
    requires(kKind.isReadable && kKind.isShadowed)
  {
    adapter().readValue(status);
  }

  u32 getValue() const
    requires(kKind.isShadowed)
  {
    return adapter().getValue();
  }

  template <size_t kField>
  tAdaptedRegister& setField(u32 value, tStatus2& status)
    requires kWritesShadow
  {
    adapter().setBits(kBitsOf<kField>, value, status);
    return *this;
  }

  template <size_t kField>
  tAdaptedRegister& writeField(u32 value, tStatus2& status, bool force = false)
    requires kWritesShadow
  {
    adapter().writeBits(kBitsOf<kField>, value, status, force);
    return *this;
  }

  /// All other bits are written as 0, unless the map keeps a cache for the register.
  template <size_t kField>
  tAdaptedRegister& writeField(u32 value, tStatus2& status)
    requires kWritesDirectly
  {
    adapter().writeBits(kBitsOf<kField>, value, status, false);
    return *this;
  }

  template <size_t kField>
  u32 readField(tStatus2& status)
    requires(kKind.isReadable && !kFieldList[kField].isWriteOnly)
  {
    return static_cast<u32>(kBitsOf<kField>.extract(readValue(status)));
  }

  template <size_t kField>
  u32 getField() const
    requires(kKind.isShadowed)
  {
    return static_cast<u32>(kBitsOf<kField>.extract(getValue()));
  }
};

// The six families.
template <tAdapterField... kFields>
using iRegisterRW =
    tAdaptedRegister<tAdapterKind{.isShadowed = true, .isWritable = true, .isReadable = true}, kFields...>;
template <tAdapterField... kFields>
using iRegisterR = tAdaptedRegister<tAdapterKind{.isShadowed = true, .isReadable = true}, kFields...>;
template <tAdapterField... kFields>
using iRegisterW = tAdaptedRegister<tAdapterKind{.isShadowed = true, .isWritable = true}, kFields...>;
template <tAdapterField... kFields>
using iRegisterDirectRW = tAdaptedRegister<tAdapterKind{.isWritable = true, .isReadable = true}, kFields...>;
template <tAdapterField... kFields>
using iRegisterDirectR = tAdaptedRegister<tAdapterKind{.isReadable = true}, kFields...>;
template <tAdapterField... kFields>
using iRegisterDirectW = tAdaptedRegister<tAdapterKind{.isWritable = true}, kFields...>;

}  // namespace nQelPellam100
