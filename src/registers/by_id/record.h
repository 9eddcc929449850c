#pragma once

#include "registers/by_id/block_table.h"

namespace nQelPellam100 {

class tBlockMap;

/// One view of one register of a by-identifier map. Values are cut to fit, and every bus access to a record outside
/// its map's window gives kInaccessible.
class tRecord {
 public:
  tRecord(const tRecord&) = delete;
  tRecord& operator=(const tRecord&) = delete;

  const tRecordRow& getRow() const { return *row_; }
  /// The byte offset on the map's bus.
  u32 getAddress() const { return address_; }
  bool isAccessible() const { return accessible_; }

 protected:
  tRecord() = default;
  ~tRecord() = default;

  /// All ones outside the window.
  u32 readBus(tStatus2& status) const;
  void writeBus(u32 value, tStatus2& status) const;

 private:
  friend class tBlockMap;

  const tBlockMap* owner_ = nullptr;
  const tRecordRow* row_ = nullptr;
  u32 address_ = 0;
  bool accessible_ = false;
};

/// A register with a shadow, which is dirty while it holds a change that the hardware has not seen.
class tRegisterRecord : public tRecord {
 public:
  u32 get() const { return shadow_; }
  u32 getBits(tBits bits) const { return static_cast<u32>(bits.extract(shadow_)); }
  bool isDirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }

  void set(u32 value, tStatus2& status) { setBits(getRow().allBits(), value, status); }
  void setBits(tBits bits, u32 value, tStatus2& status);

  /// Writes a dirty or forced shadow, and on success drops its self-clearing bits.
  void flush(tStatus2& status, bool force = false);
  void write(u32 value, tStatus2& status, bool force = false) { writeBits(getRow().allBits(), value, status, force); }
  void writeBits(tBits bits, u32 value, tStatus2& status, bool force = false);

  /// Replaces the shadow, unflushed changes included. After a failure the reads answer the old one.
  void refresh(tStatus2& status);
  u32 read(tStatus2& status) { return readBits(getRow().allBits(), status); }
  u32 readBits(tBits bits, tStatus2& status);

 private:
  friend class tBlockMap;

  void reset();
  /// The bits that wait in `pending_` and not in the shadow.
  u32 strobeBits() const { return getRow().storage == tRecordStorage::kStrobe ? getRow().selfClearing : 0; }

  bool dirty_ = false;
  u32 shadow_ = 0;
  u32 pending_ = 0;
};

/// A register without a shadow: every access goes to the bus.
class tDirectRegisterRecord : public tRecord {
 public:
  /// All ones under a failed status and outside the window.
  u32 readDirect(tStatus2& status) const;
  u32 readDirectBits(tBits bits, tStatus2& status) const { return static_cast<u32>(bits.extract(readDirect(status))); }

  void writeDirect(u32 value, tStatus2& status) const;
  /// All other bits are written as 0.
  void writeDirectBits(tBits bits, u32 value, tStatus2& status) const {
    writeDirect(static_cast<u32>(bits.insert(0, value)), status);
  }
};

}  // namespace nQelPellam100
