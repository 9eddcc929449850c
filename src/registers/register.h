#pragma once

#include "registers/map_table.h"

namespace nQelPellam100 {

class tRegisterMap;
struct tArrayLock;

/// One register of a map, of any kind: its table row decides what each operation does. An operation that the kind
/// lacks reports kNotWritable or kNotReadable. The generated classes add names for the fields, and nothing else.
class tRegister {
 public:
  /// What the operations by field number answer under a failed status.
  static constexpr u32 kNoValue = 0xFFFFFFFF;
  /// What they answer for a register that has no such value to give.
  static constexpr u32 kUnreadableValue = 0xDEADBEEF;

  tRegister() = default;
  tRegister(const tRegister&) = delete;
  tRegister& operator=(const tRegister&) = delete;

  /// Writes the cache if it is dirty, then drops the self-clearing bits from it. A failed write leaves it dirty.
  void flush(tStatus2& status, bool force = false);
  /// Reads the hardware into the cache, and leaves the dirty flag alone. A failed status fills the cache with ones.
  void refresh(tStatus2& status);

  // By field number; 0 is the whole register. An unknown number is kBadSelector, a value too wide kBadDataSize.
  void setField(u32 field, u32 value, tStatus2& status);
  void writeField(u32 field, u32 value, tStatus2& status, bool force = false);
  u32 getField(u32 field, tStatus2& status) const;
  u32 readField(u32 field, tStatus2& status);
  // Both are 0 for a gap in the numbering; beyond the last field they report kBadSelector.
  u64 getFieldMask(u32 field, tStatus2& status) const;
  u32 getFieldShift(u32 field, tStatus2& status) const;

  // By bit range; the value is cut to fit. A direct register is written with all other bits 0.
  void setBits(tBits bits, u64 value, tStatus2& status);
  void writeBits(tBits bits, u64 value, tStatus2& status, bool force = false);
  u32 getBits(tBits bits) const { return static_cast<u32>(bits.extract(cache_)); }
  u32 readBits(tBits bits, tStatus2& status) { return static_cast<u32>(bits.extract(readRegister(status))); }

  void setRegister(u64 value, tStatus2& status) { setBits(row_->allBits(), value, status); }
  /// Writes if the value is new or the register dirty. A failed write marks it only behind a link.
  void writeRegister(u64 value, tStatus2& status, bool force = false);
  u64 getRegister() const { return cache_; }
  /// Reads the hardware (all ones under a failed status); a write-only register answers from its cache.
  u64 readRegister(tStatus2& status);
  /// Stores a value in the cache without marking it.
  void replaceCache(u64 value) { cache_ = value & row_->allBits().mask; }

  bool isDirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }
  void clearDirty() { dirty_ = false; }

  bool isWritable() const { return row_->isWritable(); }
  bool isReadable() const { return row_->isReadable(); }
  bool isPlaceholder() const { return place_.offset == kNoOffset; }
  const tRegisterRow& getRow() const { return *row_; }
  /// Relative to the map's base.
  u32 getOffset() const { return place_.offset; }
  u32 getIndex() const { return place_.index; }
  /// The lock record of the register's array, if it has one.
  tArrayLock* getLock() const;
  /// The posting read-back of the map's window.
  u32 readStatusRegister(tStatus2& status) const;

 private:
  friend class tRegisterMap;
  template <class, u32>
  friend class tRegisterArray;

  void link(tRegisterMap& map, const tRegisterRow& row, tRegisterPlace place);
  void reset(tStatus2& status);

  bool isDirect() const { return row_->storage == tStorage::kDirect; }
  bool isFlushDue(bool force) const { return force || dirty_ || row_->storage == tStorage::kThrough; }
  void writeCache(u64 value, tStatus2& status);
  void writeCacheFallibly(u64 value, tStatus2& status);
  u64 load(tStatus2& status) const;
  void store(u64 value, tStatus2& status) const;
  void storeMapped(u64 value) const;

  const tBits* findField(u32 field, tStatus2& status) const;
  const tBits* findFieldFor(u32 field, u32 value, tStatus2& status) const;
  const tBits* findLayout(u32 field, tStatus2& status) const;
  u32 unknownFieldAnswer() const;
  void reportBadElement(tStatus2& status) const;
  void report(i32 code, tStatus2& status, u32 line = __builtin_LINE()) const;

  u64 cache_ = 0;
  u8* mapped_ = nullptr;  // the register's address in a plain mapped window
  const tRegisterRow* row_ = nullptr;
  tRegisterMap* map_ = nullptr;
  tRegisterPlace place_{};
  bool dirty_ = false;
};

}  // namespace nQelPellam100
