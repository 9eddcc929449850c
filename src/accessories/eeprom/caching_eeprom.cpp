/*
 * Serves reads and writes from a RAM image in which each byte is clean, dirty or not loaded. A
 * read first settles its range run by run, storing dirty bytes and fetching those not loaded, and
 * then copies from the image; a write only changes the image. The public methods take the lock,
 * and the private helpers expect it to be held.
 */
#include "accessories/eeprom/caching_eeprom.h"

#include <algorithm>

namespace nQelPellam100 {

namespace {

constexpr char kSource[] = "tAccCachingEEPROMPrimitive";
constexpr u32 kImageSize = tAccCachingEEPROMPrimitive::kSize;

// The offset comes first, so the subtraction cannot wrap: at address 1020 a count of 4 fits and 5
// is kBadCount, while address 1024 is refused even for a count of 0.
void checkRange(u32 address, size_t count, u32 addressLine, u32 countLine, tStatus2& status) {
  if (address >= kImageSize) {
    setTStatus2(status, kBadOffset, {kSource, addressLine});
  } else if (count > kImageSize - address) {
    setTStatus2(status, kBadCount, {kSource, countLine});
  }
}

}  // namespace

tAccCachingEEPROMPrimitive::tAccCachingEEPROMPrimitive(iAccEEPROM& eeprom, tStatus2& status)
    : eeprom_(eeprom), lock_(status) {
  // kClean is the enumeration's zero, so zeroed states would pass off the blank image as loaded
  // data.
  byteState_.fill(tByteState::kNotLoaded);
}

void tAccCachingEEPROMPrimitive::mark(u32 address, size_t count, tByteState state) {
  std::fill_n(byteState_.begin() + address, count, state);
}

// Counts `address` itself without a test, so it must lie below `end`; the result is at least 1 and
// the callers' loops advance.
u32 tAccCachingEEPROMPrimitive::runLength(u32 address, u32 end) const {
  u32 next = address + 1;
  while (next < end && byteState_[next] == byteState_[address]) ++next;
  return next - address;
}

void tAccCachingEEPROMPrimitive::store(u32 address, u32 count, tStatus2& status) {
  eeprom_.setWriteProtect(false, status);
  eeprom_.write({&image_[address], count}, address, status);
}

void tAccCachingEEPROMPrimitive::synchronizeAndCopy(tBytes bytes, u32 address, tStatus2& status) {
  const u32 end = address + static_cast<u32>(bytes.size());
  for (u32 start = address, count = 0; start < end; start += count) {
    // A run ends at the range's edge, so dirty bytes beyond it stay dirty. If bytes 4 to 7 of 0 to
    // 15 are dirty and the rest not loaded, this reads 4, stores 4 and reads 8.
    count = runLength(start, end);
    if (byteState_[start] == tByteState::kDirty) {
      store(start, count, status);
      eeprom_.setWriteProtect(true, status);
    } else if (byteState_[start] == tByteState::kNotLoaded) {
      eeprom_.read({&image_[start], count}, start, status);
    }
    // A failed run keeps its state, so a later call tries it again.
    if (status.isFatal()) return;
    mark(start, count, tByteState::kClean);
  }
  std::copy_n(image_.begin() + address, bytes.size(), bytes.begin());
}

void tAccCachingEEPROMPrimitive::readThrough(tBytes bytes, u32 address, tStatus2& status) {
  checkRange(address, bytes.size(), 55, 60, status);
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  mark(address, bytes.size(), tByteState::kNotLoaded);
  synchronizeAndCopy(bytes, address, status);
}

void tAccCachingEEPROMPrimitive::writeThrough(tConstBytes bytes, u32 address, tStatus2& status) {
  write(bytes, address, status);
  // This stores every dirty run, also those of earlier writes outside the range.
  commit(status);
}

void tAccCachingEEPROMPrimitive::setWriteProtect(bool protect, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) eeprom_.setWriteProtect(protect, status);
}

bool tAccCachingEEPROMPrimitive::isWriteProtected(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  return guard && eeprom_.isWriteProtected(status);
}

void tAccCachingEEPROMPrimitive::read(tBytes bytes, u32 address, tStatus2& status) {
  checkRange(address, bytes.size(), 119, 124, status);
  const tLockGuard guard(lock_, status);
  if (guard) synchronizeAndCopy(bytes, address, status);
}

void tAccCachingEEPROMPrimitive::write(tConstBytes bytes, u32 address, tStatus2& status) {
  checkRange(address, bytes.size(), 144, 149, status);
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  std::ranges::copy(bytes, image_.begin() + address);
  mark(address, bytes.size(), tByteState::kDirty);
}

void tAccCachingEEPROMPrimitive::commit(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  bool written = false;
  for (u32 start = 0, count = 0; start < kSize; start += count) {
    count = runLength(start, kSize);
    if (byteState_[start] != tByteState::kDirty) continue;
    store(start, count, status);
    if (status.isFatal()) return;
    mark(start, count, tByteState::kClean);
    written = true;
  }
  // Each store lifts the protection, so restoring it once after the last run is enough.
  if (written) eeprom_.setWriteProtect(true, status);
}

void tAccCachingEEPROMPrimitive::invalidate(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) byteState_.fill(tByteState::kNotLoaded);
}

}  // namespace nQelPellam100
