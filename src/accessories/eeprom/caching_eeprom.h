#pragma once

#include <array>

#include "accessories/eeprom/eeprom_primitive.h"
#include "frame/sync.h"

namespace nQelPellam100 {

/// An image of the EEPROM's first kilobyte, which spares the slow link and collects writes until `commit`. An address
/// outside it is kBadOffset, a range that leaves it kBadCount.
class tAccCachingEEPROMPrimitive {
 public:
  static constexpr u32 kSize = 1024;

  tAccCachingEEPROMPrimitive(iAccEEPROM& eeprom, tStatus2& status);

  /// Fetches the range anew; what was written to it but not committed is lost.
  void readThrough(tBytes bytes, u32 address, tStatus2& status);
  void writeThrough(tConstBytes bytes, u32 address, tStatus2& status);
  void setWriteProtect(bool protect, tStatus2& status);
  bool isWriteProtected(tStatus2& status);

  /// Loads what is missing of the range, and commits what is dirty in it.
  void read(tBytes bytes, u32 address, tStatus2& status);
  void write(tConstBytes bytes, u32 address, tStatus2& status);
  /// A failure leaves the rest dirty and the EEPROM unprotected.
  void commit(tStatus2& status);
  /// Forgets everything, also what was not committed.
  void invalidate(tStatus2& status);

 private:
  enum class tByteState : u8 { kClean, kDirty, kNotLoaded };

  /// How many bytes from `address` on, before `end`, share one state.
  u32 runLength(u32 address, u32 end) const;
  /// Writes a run, and leaves the EEPROM unprotected.
  void store(u32 address, u32 count, tStatus2& status);
  void synchronizeAndCopy(tBytes bytes, u32 address, tStatus2& status);
  void mark(u32 address, size_t count, tByteState state);

  std::array<u8, kSize> image_{};
  std::array<tByteState, kSize> byteState_;
  iAccEEPROM& eeprom_;
  tMutex lock_;
};

}  // namespace nQelPellam100
