/*
 * Moves register values between callers, a cache and the hardware, with the table row deciding
 * width, access and storage. Field operations resolve a number to a bit range and then use the
 * bit-range or whole-register operations. Writes of cached registers end in writeCache, and reads
 * of the hardware in load; both go straight to the mapped address if there is one and otherwise
 * through the map's transport. link must run first, because the operations follow the row and map
 * pointers it sets.
 */
#include "registers/register.h"

#include <qel/hrt/register_access.h>

#include "registers/register_map.h"

namespace nQelPellam100 {

// The map and row are kept as pointers and must outlive the register. A placeholder gets no mapped
// address.
void tRegister::link(tRegisterMap& map, const tRegisterRow& row, tRegisterPlace place) {
  map_ = &map;
  row_ = &row;
  place_ = place;
  if (!isPlaceholder()) mapped_ = map.getTransport().getMappedAddress(map.getBase() + place.offset);
}

// Only kHardware reads the device. kNone and kZero return early and leave the dirty flag as it
// was; the others set it unless the status is failed.
void tRegister::reset(tStatus2& status) {
  switch (row_->reset) {
    case tResetRule::kNone:
      return;
    case tResetRule::kZero:
      cache_ = 0;
      return;
    case tResetRule::kKeep:
      break;
    case tResetRule::kLoad:
      cache_ = row_->resetValue;
      break;
    case tResetRule::kHardware:
      refresh(status);
      break;
  }
  if (status.isNotFatal()) dirty_ = true;
}

inline u64 tRegister::load(tStatus2& status) const {
  if (status.isFatal() || isPlaceholder()) return row_->allBits().mask;
  if (!mapped_) return map_->getTransport().read(map_->getBase() + place_.offset, row_->width, status);
  if (row_->width == 32) return ::readRegister<u32>(mapped_);
  if (row_->width == 16) return ::readRegister<u16>(mapped_);
  if (row_->width == 8) return ::readRegister<u8>(mapped_);
  return ::readRegister<u64>(mapped_);
}

inline void tRegister::storeMapped(u64 value) const {
  if (row_->width == 32) [[likely]]
    return ::writeRegister<u32>(mapped_, static_cast<u32>(value));
  if (row_->width == 16) return ::writeRegister<u16>(mapped_, static_cast<u16>(value));
  if (row_->width == 8) return ::writeRegister<u8>(mapped_, static_cast<u8>(value));
  ::writeRegister<u64>(mapped_, value);
}

void tRegister::store(u64 value, tStatus2& status) const {
  // A mapped store ignores the status, so callers must test it first. A placeholder drops the
  // write silently.
  if (mapped_) return storeMapped(value);
  if (!isPlaceholder()) map_->getTransport().write(map_->getBase() + place_.offset, row_->width, value, status);
}

/// Writes a value and keeps it, less its self-clearing bits, as the cache.
inline void tRegister::writeCache(u64 value, tStatus2& status) {
  // With self-clearing bits 0x80, writing 0x81 sends 0x81 but caches 0x01, so a later flush does
  // not trigger bit 7 again.
  cache_ = value & ~row_->selfClearing;
  if (!mapped_) [[unlikely]]
    return writeCacheFallibly(value, status);
  // This store cannot fail, so the bookkeeping is done first and nothing has to wait for the fence.
  dirty_ = false;
  storeMapped(value);
}

[[gnu::noinline]] void tRegister::writeCacheFallibly(u64 value, tStatus2& status) {
  store(value, status);
  // If a write on a bus fails, the flag stays as the caller left it: set after writeBits changed a
  // cached register, untouched by writeRegister.
  if (status.isNotFatal()) {
    dirty_ = false;
  } else if (!map_->getTransport().getBus()) {
    dirty_ = true;  // a link may come back, and the write is then still owed
  }
}

void tRegister::flush(tStatus2& status, bool force) {
  if (status.isFatal()) return;
  if (!isWritable()) return report(kNotWritable, status);
  if (isDirect()) {
    // A forced flush of a whole module map passes over its strobes.
    if (map_->getTable().family == tMapFamily::kController) report(kNotWritable, status);
    return;
  }
  if (isFlushDue(force)) writeCache(cache_, status);
}

void tRegister::refresh(tStatus2& status) {
  if (!isReadable() || isDirect()) return report(kNotReadable, status);
  cache_ = load(status);
}

void tRegister::setBits(tBits bits, u64 value, tStatus2& status) {
  if (status.isFatal()) return;
  if (isDirect()) return report(kNotWritable, status);
  const u64 updated = bits.insert(cache_, value);
  if (updated == cache_) return;
  cache_ = updated;
  // A read-only register may hold a changed cache but is not marked, since it could not be
  // flushed; a write-through one needs no flag.
  if (isWritable() && row_->storage == tStorage::kCached) dirty_ = true;
}

void tRegister::writeBits(tBits bits, u64 value, tStatus2& status, bool force) {
  if (status.isFatal()) return;
  if (!isWritable()) return report(kNotWritable, status);
  if (isDirect()) return store(bits.insert(0, value), status);
  const u64 updated = bits.insert(cache_, value);
  if (updated != cache_ && row_->storage == tStorage::kCached) dirty_ = true;
  // A changed value is always due, by the flag just set or by write-through storage, so the cache
  // needs no assignment here. An unchanged value in a clean cached register causes no access
  // unless forced.
  if (isFlushDue(force)) writeCache(updated, status);
}

void tRegister::writeRegister(u64 value, tStatus2& status, bool force) {
  if (status.isFatal()) return;
  if (!isWritable()) return report(kNotWritable, status);
  if (isDirect()) return store(value, status);
  const u64 previous = cache_;
  replaceCache(value);
  // The comparison uses the value cut to width: 0x1FF written to an 8-bit register that caches
  // 0xFF is no change. Self-clearing bits are dropped after a write, so writing one again counts
  // as new.
  if (isFlushDue(force || cache_ != previous)) writeCache(cache_, status);
}

u64 tRegister::readRegister(tStatus2& status) {
  if (!isDirect()) {
    if (isReadable()) refresh(status);
    return cache_;
  }
  if (!isReadable()) report(kNotReadable, status);
  return load(status);
}

inline const tBits* tRegister::findField(u32 field, tStatus2& status) const {
  if (field < row_->fields.size() && !row_->fields[field].empty()) return &row_->fields[field];
  report(kBadSelector, status);
  return nullptr;
}

inline const tBits* tRegister::findFieldFor(u32 field, u32 value, tStatus2& status) const {
  const tBits* bits = findField(field, status);
  if (!bits || bits->holds(value)) return bits;
  report(kBadDataSize, status);
  return nullptr;
}

void tRegister::setField(u32 field, u32 value, tStatus2& status) {
  if (isDirect()) return report(kNotWritable, status);
  if (const tBits* bits = findFieldFor(field, value, status)) setBits(*bits, value, status);
}

[[gnu::flatten]] void tRegister::writeField(u32 field, u32 value, tStatus2& status, bool force) {
  if (!isWritable()) return report(kNotWritable, status);
  const tBits* bits = findFieldFor(field, value, status);
  if (!bits) return;
  // Unlike writeBits, this path does not mark the register before writing.
  if (field == 0) return writeRegister(value, status, force);
  writeBits(*bits, value, status, force);
}

u32 tRegister::getField(u32 field, tStatus2& status) const {
  // Tested before the status, so a direct register answers kUnreadableValue even when the status
  // is already failed.
  if (isDirect()) {
    report(kNotReadable, status);
    return kUnreadableValue;
  }
  if (status.isFatal()) return kNoValue;
  const tBits* bits = findField(field, status);
  return bits ? getBits(*bits) : unknownFieldAnswer();
}

u32 tRegister::readField(u32 field, tStatus2& status) {
  if (!isReadable()) return getField(field, status);
  if (status.isFatal()) return kNoValue;
  const tBits* bits = findField(field, status);
  return bits ? readBits(*bits, status) : unknownFieldAnswer();
}

u32 tRegister::unknownFieldAnswer() const {
  // For a 16-bit register the answers are 0xFFFFFFFF here and 0xFFFF below.
  if (map_->getTable().unknownField == tUnknownFieldAnswer::kWord) return kNoValue;
  return static_cast<u32>(row_->allBits().mask);
}

const tBits* tRegister::findLayout(u32 field, tStatus2& status) const {
  if (field >= row_->fields.size()) setTStatus2(status, kBadSelector, {map_->getTable().mapSource, __LINE__});
  return status.isFatal() ? nullptr : &row_->fields[field];
}

u64 tRegister::getFieldMask(u32 field, tStatus2& status) const {
  const tBits* bits = findLayout(field, status);
  return bits ? bits->mask : kNoValue;
}

u32 tRegister::getFieldShift(u32 field, tStatus2& status) const {
  const tBits* bits = findLayout(field, status);
  return bits ? bits->shift : kNoValue;
}

// Lock numbers start at 1, so number 3 selects locks_[2].
tArrayLock* tRegister::getLock() const { return row_->lock != 0 ? &map_->locks_[row_->lock - 1] : nullptr; }

u32 tRegister::readStatusRegister(tStatus2& status) const { return map_->readStatusRegister(status); }

void tRegister::reportBadElement(tStatus2& status) const {
  setTStatus2(status, kBadSelector, {map_->getTable().mapSource, __LINE__});
}

// `line` defaults to the line of the calling check, so the status tells the checks apart.
[[gnu::cold, gnu::noinline]] void tRegister::report(i32 code, tStatus2& status, u32 line) const {
  setTStatus2(status, code, {map_->getTable().registerSource, line});
}

}  // namespace nQelPellam100
