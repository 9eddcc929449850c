#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// What getFieldLayout reports for a field of 1, 2 to 8, 9 to 16 and 17 to 32 bits.
enum tFieldKind : u32 { kFlagField = 0, kByteField = 1, kHalfWordField = 2, kWordField = 3 };

/// A register map whose registers and fields are named by register-access identifiers (tAccessId). An identifier that
/// an operation does not serve gives kInvalidParameter and the value 0. The index is read only where an identifier
/// names a whole array; one beyond its count gives kInaccessible and leaves the value alone.
class iFieldIdRegMap {
 public:
  /// On the shadow alone.
  virtual void getField(u32 id, u64& value, tStatus2& status, u32 index = 0) = 0;
  virtual void setField(u32 id, u64 value, tStatus2& status, u32 index = 0) = 0;

  /// Through to the hardware. A failed read still delivers: the old shadow, or all ones where there is none.
  virtual void readField(u32 id, u64& value, tStatus2& status, u32 index = 0) = 0;
  virtual void writeField(u32 id, u64 value, bool force, tStatus2& status, u32 index = 0) = 0;

  /// These three take the identifier for that of a whole register.
  virtual void flushRegister(u32 id, bool force, tStatus2& status, u32 index = 0) = 0;
  virtual void refreshRegister(u32 id, tStatus2& status, u32 index = 0) = 0;
  /// `count` comes as the capacity of both arrays (kBufferTooSmall) and leaves as the number of fields. An unknown
  /// register gives kUnsupportedOperation and 0.
  virtual void getFieldLayout(u32 id, u32& count, u32* kinds, u64* masks, tStatus2& status) = 0;

  /// Both visit every shadowed register whatever fails, and report the first error, or else the first warning.
  virtual void flushAll(bool force, tStatus2& status) = 0;
  virtual void refreshAll(tStatus2& status) = 0;
  virtual void markAllDirty() = 0;

  /// The current and the oldest compatible version.
  virtual const char* getVersionString1() const = 0;
  virtual const char* getVersionString2() const = 0;

  virtual ~iFieldIdRegMap() = default;

  /// Derives addresses and accessibility from the map's window anew, and resets every shadow.
  virtual void relocate() = 0;
};

}  // namespace nQelPellam100
