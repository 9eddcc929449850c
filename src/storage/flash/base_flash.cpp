#include "storage/flash/base_flash.h"

#include <algorithm>

#include "frame/device_codes.h"
#include "storage/buffer.h"
#include "storage/crc.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tBaseKRX9FlashEEPROM";

constexpr u8 kErasedByte = 0xFF;
constexpr u16 kErasedLength = 0xFFFF;

constexpr u32 offsetOf(u32 address) { return address & ~kImageAddress; }

}  // namespace

bool tBaseKRX9FlashEEPROM::isInFlash(u64 address, u64 length, tStatus2& status) const {
  if (address + length > flashSize_) setTStatus2(status, kStorageFault, {kSource, __LINE__});
  return status.isNotFatal();
}

bool tBaseKRX9FlashEEPROM::hasRoomForCopy(u32 copy, u32 length) const {
  return u64{copy} + tCachedRegion::kImageOverhead + length + tCachedRegion::kCRCSize <= flashSize_;
}

bool tBaseKRX9FlashEEPROM::isInImage(u32 offset, u64 length, tStatus2& status) const {
  if (offset + length > image_.size()) setTStatus2(status, kStorageFault, {kSource, __LINE__});
  return status.isNotFatal();
}

// The regions lie in the image back to back, in their order.
std::span<const tCachedRegion> tBaseKRX9FlashEEPROM::findRegions(u32 offset, u32 length) const {
  if (length == 0) return {};
  const auto* first = std::ranges::find_if(regions_, [&](auto& region) { return region.imageEnd() > offset; });
  return {first,
          std::find_if(first, regions_.end(), [&](auto& region) { return region.imageStart >= offset + length; })};
}

void tBaseKRX9FlashEEPROM::readBytes(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) {
  if (simulated_) return readValue(address, bytes, byteOrder, status);
  if (!(address & kImageAddress)) return readFlash(address, bytes, status);

  const u32 offset = offsetOf(address);
  if (!isInImage(offset, bytes.size(), status)) return;
  const auto length = static_cast<u32>(bytes.size());
  for (const tCachedRegion& region : findRegions(offset, length)) {
    const u32 first = std::max(offset, region.imageStart);
    const u32 end = std::min(offset + length, region.imageEnd());
    if (!changed_.anyDirty(first, end)) continue;
    restore(region, selectCurrentCopy(region, status), first, end, tRestore::kChanged, status);
  }
  readValue(address, bytes, byteOrder, status);
}

void tBaseKRX9FlashEEPROM::writeBytes(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) {
  if (simulated_) return;
  if (!(address & kImageAddress)) return rewriteSectors(address, bytes, status);

  writeValue(address, bytes, byteOrder, status);
  if (status.isFatal()) return;
  for (const tCachedRegion& region : findRegions(offsetOf(address), static_cast<u32>(bytes.size()))) {
    commitRegion(region, status);
  }
}

void tBaseKRX9FlashEEPROM::readValue(u32 address, tBytes bytes, u32 /*byteOrder*/, tStatus2& status) {
  if (status.isFatal()) return;
  if (simulated_) {
    std::ranges::fill(bytes, 0);
  } else if (isInImage(offsetOf(address), bytes.size(), status)) {
    std::copy_n(image_.data() + offsetOf(address), bytes.size(), bytes.data());
  }
}

void tBaseKRX9FlashEEPROM::writeValue(u32 address, tConstBytes bytes, u32 /*byteOrder*/, tStatus2& status) {
  u32 offset = offsetOf(address);
  if (simulated_ || !isInImage(offset, bytes.size(), status)) return;
  for (const u8 byte : bytes) {
    if (std::exchange(image_[offset], byte) != byte) changed_.markDirty(offset);
    ++offset;
  }
}

void tBaseKRX9FlashEEPROM::refresh(tStatus2& status) { restoreRegions(tRestore::kChanged, status); }
void tBaseKRX9FlashEEPROM::reload(tStatus2& status) { restoreRegions(tRestore::kAll, status); }

void tBaseKRX9FlashEEPROM::commit(tStatus2& status) {
  for (const tCachedRegion& region : findRegions(0, getImageSize())) commitRegion(region, status);
}

void tBaseKRX9FlashEEPROM::readFlash(u64 address, tBytes bytes, tStatus2& status) {
  if (!isInFlash(address, bytes.size(), status)) return;
  for (u32 i = 0; i < bytes.size() && status.isNotFatal(); ++i) {
    bytes[i] = readByte(static_cast<u32>(address) + i, status);
  }
}

void tBaseKRX9FlashEEPROM::programBytes(u32 address, tConstBytes bytes, tStatus2& status) {
  for (u32 i = 0; i < bytes.size() && status.isNotFatal(); ++i) {
    if (bytes[i] != kErasedByte) writeByte(address + i, bytes[i], status);
  }
}

void tBaseKRX9FlashEEPROM::writeU16(u32 address, u16 value, tStatus2& status) {
  for (const u8 byte : storedBytesOf(value)) writeByte(address++, byte, status);
}

void tBaseKRX9FlashEEPROM::rewriteSectors(u32 address, tConstBytes bytes, tStatus2& status) {
  if (bytes.empty() || !isInFlash(address, bytes.size(), status)) return;
  tSequence<u8> buffer = allocateBuffer(kSectorSize, status, {kSource, __LINE__});
  while (!bytes.empty() && status.isNotFatal()) {
    const u32 sector = sectorOf(address);
    const size_t count = std::min<size_t>(bytes.size(), sector + kSectorSize - address);
    readFlash(sector, buffer, status);
    std::copy_n(bytes.data(), count, &buffer[address - sector]);
    eraseSector(sector, status);
    programBytes(sector, buffer, status);
    address = sector + kSectorSize;
    bytes = bytes.subspan(count);
  }
}

u32 tBaseKRX9FlashEEPROM::readCounter(u32 copy, u32 length, tStatus2& status) {
  u32 counter = 0;
  readFlash(u64{copy} + tCachedRegion::kLengthSize + length, storedBytesOf(counter), status);
  return counter;
}

bool tBaseKRX9FlashEEPROM::isCopyValid(u32 copy, u32 length, tStatus2& status) {
  if (!hasRoomForCopy(copy, length)) return false;
  const u64 data = u64{copy} + tCachedRegion::kLengthSize;
  tSequence<u8> covered = allocateBuffer(size_t{length} + tCachedRegion::kCounterSize, status, {kSource, __LINE__});
  u16 stored = 0;
  readFlash(data, covered, status);
  readFlash(data + covered.size(), storedBytesOf(stored), status);
  return status.isNotFatal() && tCRC::computeOverRange(covered, status) == stored;
}

std::optional<tBaseKRX9FlashEEPROM::tCopyHeader> tBaseKRX9FlashEEPROM::readCopyHeader(u32 copy, tStatus2& status) {
  // A damaged length word or key must not fail the memory: the other copy may be good.
  if (!hasRoomForCopy(copy, 0)) return std::nullopt;
  u16 length = 0;
  readFlash(copy, storedBytesOf(length), status);
  if (length == kErasedLength || !isCopyValid(copy, length, status)) return std::nullopt;
  return tCopyHeader{length, readCounter(copy, length, status)};
}

tBaseKRX9FlashEEPROM::tCopies tBaseKRX9FlashEEPROM::compareCopies(const tCachedRegion& region, tStatus2& status) {
  const u32 a = region.firstCopy;
  const u32 b = region.secondCopy;
  if (!region.hasTwoCopies) return {a, a};

  const bool validA = isCopyValid(a, region.size, status);
  const bool validB = isCopyValid(b, region.size, status);
  if (!validA && !validB) setTStatus2(status, kStorageCorrupt, {kSource, __LINE__});
  bool currentIsA = validA;
  if (validA && validB) {
    const u32 counterA = readCounter(a, region.size, status);
    currentIsA = counterA > readCounter(b, region.size, status);
  }
  return currentIsA ? tCopies{a, b} : tCopies{b, a};
}

u32 tBaseKRX9FlashEEPROM::selectCurrentCopy(const tCachedRegion& region, tStatus2& status) {
  if (!region.hasTwoCopies && !isCopyValid(region.firstCopy, region.size, status)) {
    setTStatus2(status, kOnlyCopyInvalidWarning, {kSource, __LINE__});
  }
  return compareCopies(region, status).current;
}

tBaseKRX9FlashEEPROM::tTarget tBaseKRX9FlashEEPROM::selectTargetCopy(const tCachedRegion& region, tStatus2& status) {
  const tCopies copies = compareCopies(region, status);
  return {copies.target, readCounter(copies.current, region.size, status)};
}

void tBaseKRX9FlashEEPROM::commitRegion(const tCachedRegion& region, tStatus2& status) {
  if (status.isFatal() || !changed_.anyDirty(region.dataStart(), region.dataEnd())) return;

  const tTarget target = selectTargetCopy(region, status);
  // A copy that is invalid because it would reach past the end is no place to write either.
  if (!hasRoomForCopy(target.copy, region.size)) setTStatus2(status, kStorageFault, {kSource, __LINE__});
  u32 counter = target.newestCounter + 1;
  // Only a single copy may start counting afresh; one of two would lose against its older twin.
  const bool warned = status.getCode() == kOnlyCopyInvalidWarning || status.getCode() == kNoValidCopyWarning;
  if (warned && !region.hasTwoCopies) counter = 0;
  writeValue(region.dataEnd(), storedBytesOf(counter), kStoredOrder, status);

  // The CRC goes last: until it is there, readers keep to the other copy.
  const tConstBytes bytes = imageBytes(region.imageStart, region.imageEnd());
  const u16 crc = tCRC::computeOverRange(bytes.subspan(tCachedRegion::kLengthSize), status);
  eraseSector(target.copy, status);
  programBytes(target.copy, bytes, status);
  writeU16(target.copy + static_cast<u32>(bytes.size()), crc, status);
  if (status.isNotFatal()) changed_.markClean(region.imageStart, region.imageEnd());
}

void tBaseKRX9FlashEEPROM::restore(const tCachedRegion& region, u32 copy, u32 first, u32 end, tRestore which,
                                   tStatus2& status) {
  for (u32 offset = first; offset < end; ++offset) {
    if (which == tRestore::kChanged && !changed_.isDirty(offset)) continue;
    const u8 byte = readByte(copy + (offset - region.imageStart), status);
    if (status.isFatal()) return;
    image_[offset] = byte;
    changed_.markClean(offset, offset + 1);
  }
}

void tBaseKRX9FlashEEPROM::restoreRegions(tRestore which, tStatus2& status) {
  for (const tCachedRegion& region : findRegions(0, getImageSize())) {
    restore(region, selectCurrentCopy(region, status), region.imageStart, region.dataEnd(), which, status);
  }
}

void tBaseKRX9FlashEEPROM::loadImage(u32 size, u32 separatelyReported, const char* source, tStatus2& status) {
  if (status.isFatal()) return;
  if (!image_.resize(size) || !changed_.allocate(size)) setTStatus2(status, kMemoryFull, {kSource, __LINE__});
  for (u32 i = 0; i < regions_.size() && isInImage(0, regions_[i].imageEnd(), status); ++i) {
    loadRegion(regions_[i], i == separatelyReported, source, status);
  }
  // Half an image would be committed over good copies.
  if (status.isFatal()) image_.clear();
}

void tBaseKRX9FlashEEPROM::loadRegion(const tCachedRegion& region, bool separatelyReported, const char* source,
                                      tStatus2& status) {
  tStatus2 selection;
  const u32 copy = selectCurrentCopy(region, selection);
  mergeStatus(status, selection);

  u32 first = region.imageStart;
  if (selection.getCode() == kOnlyCopyInvalidWarning) {
    if (separatelyReported) {
      releaseStatus2(status);
      setTStatus2(status, kNoValidCopyWarning, {source, __LINE__});
    }
    // The copy's own length word cannot be trusted; the next commit stores the right one.
    auto length = static_cast<u16>(region.size);
    writeValue(region.imageStart, storedBytesOf(length), kStoredOrder, status);
    first = region.dataStart();
  }
  restore(region, copy, first, region.imageEnd(), tRestore::kAll, status);
}

}  // namespace nQelPellam100
