/*
 * Walks one image from the header block at offset 0 along 16-bit links and gathers the scaling
 * entries with their mapping. The field readers check each offset before they touch `image_` and
 * answer 0 on failure, so callers may read several fields and look at the outcome later. Failures
 * show in the status, in `isValid_` or in both, and a block's contents are parsed only while both
 * are good.
 */
#include "accessories/eeprom/data_retriever.h"

#include "frame/device_codes.h"
#include "storage/crc.h"

namespace nQelPellam100 {

namespace {

constexpr char kSource[] = "tAccEEPROMDataRetriever";

// Offsets in every block, the header included.
constexpr i32 kTagOffset = 2;
constexpr i32 kNextOffset = 4;
constexpr i32 kPayloadOffset = 6;
constexpr i32 kItemsOffset = 8;  // behind the count that starts a payload

constexpr u16 kCRCSize = 2;
constexpr u16 kLongestBlock = 1024;
constexpr u32 kChainLimit = 100;
constexpr u16 kTaggedFormat = 1;

constexpr u16 kOpaqueTag1 = 0x6363;
constexpr u16 kScalingTag = 0x6366;
constexpr u16 kMappingTag = 0x636A;
constexpr u16 kOpaqueTag2 = 0x636F;

constexpr u32 kEmptyKind = 0;
constexpr u32 kLinearKind = 1;  // of order 1, and followed by two extra words
constexpr u32 kCubicKind = 2;   // of order 3
constexpr i32 kEntryHeadSize = 3;
constexpr i32 kWordSize = 4;

}  // namespace

void tAccEEPROMDataRetriever::parse(tConstBytes bytes, tStatus2& status) {
  isValid_ = true;
  if (status.isFatal()) return;
  image_ = bytes;
  if (checkBlock(0, status)) parseHeader(status);
  if (isUsable(status)) walkChain(status);
  // The view borrows the caller's bytes, so it must not outlive the call.
  image_ = {};
}

u32 tAccEEPROMDataRetriever::readField(i32 offset, u32 width, u32 needed, u32 line, tStatus2& status) {
  // `needed` may exceed `width`: in an image of 1024 bytes a two-byte field that needs 3 passes at
  // offset 1021 and fails at 1022.
  if (offset < 0 || static_cast<size_t>(offset) + needed > image_.size()) {
    isValid_ = false;
    setTStatus2(status, kBadState, {kSource, line});
    return 0;
  }
  u32 value = 0;
  for (u32 i = 0; i < width; ++i) value |= u32{image_[offset + i]} << 8 * i;
  return value;
}

u8 tAccEEPROMDataRetriever::readU8(i32 offset, tStatus2& status) {
  return static_cast<u8>(readField(offset, 1, 1, 508, status));
}

// A wider field cannot end on the image's last byte.
u16 tAccEEPROMDataRetriever::readU16(i32 offset, tStatus2& status) {
  return static_cast<u16>(readField(offset, 2, 3, 523, status));
}

u32 tAccEEPROMDataRetriever::readU32(i32 offset, tStatus2& status) { return readField(offset, 4, 5, 538, status); }

i32 tAccEEPROMDataRetriever::readString(i32 offset, tString& text, tStatus2& status) {
  const u16 length = readU16(offset, status);
  const i32 start = offset + 2;
  if (static_cast<size_t>(start) + length > image_.size()) {
    setTStatus2(status, kBadState, {kSource, 578});
    return start;
  }
  for (const u8 byte : image_.subspan(start, length)) {
    if (byte == 0) break;
    text.append(static_cast<char>(byte));
  }
  reportFailure(text, status, {kSource, __LINE__});
  // The stored length counts even when a zero byte ended the text early: a length of 5 at offset
  // 25 leads to 32.
  return start + length;
}

bool tAccEEPROMDataRetriever::checkBlock(i32 block, tStatus2& status) {
  const u16 length = readU16(block, status);
  if (length < kCRCSize || length > kLongestBlock) {
    isValid_ = false;
    return false;
  }
  const u16 stored = readU16(block + length - kCRCSize, status);
  // The read of the CRC has also proved that the whole block lies in the image, which the subspan
  // below relies on.
  if (status.isFatal()) return false;
  if (tCRC::computeOverRange(image_.subspan(block, length - kCRCSize), status) != stored) isValid_ = false;
  return isUsable(status);
}

void tAccEEPROMDataRetriever::parseHeader(tStatus2& status) {
  header_.valueA = readU16(6, status);
  header_.valueB = readU16(8, status);
  header_.valueC = readU16(10, status);
  header_.valueD = readU16(12, status);
  header_.formatVersion = readU16(14, status);
  header_.valueE = readU32(16, status);
  header_.valueF = readU16(20, status);
  header_.valueG = readU16(22, status);
  header_.valueH = readU8(24, status);
  const i32 second = readString(25, header_.headerString1, status);
  readString(second, header_.headerString2, status);
  if (header_.formatVersion > kTaggedFormat) setTStatus2(status, kAccessoryFormatTooNew, {kSource, 352});
}

void tAccEEPROMDataRetriever::walkChain(tStatus2& status) {
  u32 visited = 0;
  for (i32 block = readU16(kNextOffset, status); block != 0 && status.isNotFatal();) {
    // Under format version 0 the links are followed but no block is parsed.
    if (header_.formatVersion == kTaggedFormat && !parseBlock(block, status)) return;
    block = readU16(block + kNextOffset, status);
    // Ends a chain that loops back on itself. The hundredth block fails even if its link is 0, so
    // 99 are the most.
    if (++visited == kChainLimit) {
      isValid_ = false;
      setTStatus2(status, kAccessoryChainTooLong, {kSource, 400});
    }
  }
}

bool tAccEEPROMDataRetriever::parseBlock(i32 block, tStatus2& status) {
  switch (readU16(block + kTagOffset, status)) {
    case kOpaqueTag1:
    case kOpaqueTag2:
      return checkBlock(block, status);
    case kScalingTag:
      // A failed check here does not end the walk, but `isValid_` stays false, so no later block's
      // contents are parsed.
      if (checkBlock(block, status)) parseScalingBlock(block, status);
      return true;
    case kMappingTag:
      if (checkBlock(block, status)) parseMappingBlock(block, status);
      return true;
    default:
      isValid_ = false;
      return false;
  }
}

void tAccEEPROMDataRetriever::parseScalingBlock(i32 block, tStatus2& status) {
  const u16 count = readU16(block + kPayloadOffset, status);
  // A later scaling block replaces the entries of an earlier one, and the count starts afresh with
  // it.
  entries_.clear();
  nonKind2Count_ = 0;
  i32 offset = block + kItemsOffset;
  for (u32 n = 0; n < count; ++n) {
    tAccScalingEntry entry;
    offset = parseEntry(offset, entry, status);
    if (!isUsable(status)) return;
    entries_.append(std::move(entry), status, {kSource, __LINE__});
  }
}

i32 tAccEEPROMDataRetriever::parseEntry(i32 offset, tAccScalingEntry& entry, tStatus2& status) {
  entry.kind = readU8(offset, status);
  entry.subKind = readU8(offset + 1, status);
  // NOLINTNEXTLINE(bugprone-signed-char-misuse): the stored byte is signed
  const i32 order = static_cast<i8>(readU8(offset + 2, status));
  if (entry.kind == kCubicKind && (entry.subKind != 0 || order != 3)) isValid_ = false;
  if (entry.kind == kLinearKind && order != 1) isValid_ = false;
  if (!isUsable(status)) return offset;

  if (entry.kind != kCubicKind) ++nonKind2Count_;
  offset += kEntryHeadSize;
  // Other kinds with order 0 become kEmptyKind too, and an entry of that kind ends after its head
  // whatever its order says.
  if (entry.kind == kEmptyKind || order == 0) {
    entry.kind = kEmptyKind;
    return offset;
  }
  // An order of n brings n + 1 words, so a linear entry takes 3 + 8 + 8 bytes and a cubic one 3 +
  // 16, both 19.
  for (i32 n = 0; n <= order; ++n)
    entry.coefficients.append(readU32(offset + n * kWordSize, status), status, {kSource, __LINE__});
  offset += (order + 1) * kWordSize;
  if (entry.kind != kLinearKind) return offset;
  entry.extraWord1 = readU32(offset, status);
  entry.extraWord2 = readU32(offset + kWordSize, status);
  return offset + 2 * kWordSize;
}

void tAccEEPROMDataRetriever::parseMappingBlock(i32 block, tStatus2& status) {
  const u16 count = readU16(block + kPayloadOffset, status);
  // With no entries parsed yet even a count of 0 is refused, so the scaling block must come first.
  // The loop's status test then keeps it from running.
  if (count >= entries_.size()) {
    isValid_ = false;
    setTStatus2(status, kBadState, {kSource, 829});
  }
  for (i32 n = 0; n < count && status.isNotFatal(); ++n) {
    entries_[n].mapped = true;
    // The stored number is lowered by the count of entries whose kind is not 2: with two of those,
    // a stored 5 becomes 3.
    entries_[n].mapIndex = static_cast<u8>(readU8(block + kItemsOffset + n, status) - nonKind2Count_);
  }
}

}  // namespace nQelPellam100
