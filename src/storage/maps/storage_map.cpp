#include "storage/maps/storage_map.h"

#include <algorithm>

#include "frame/device_codes.h"
#include "frame/portable/byte_vector.h"
#include "storage/window/device_window.h"

namespace nQelPellam100 {
namespace {

constexpr tOrigin kCommon{"storagemapcommon", 0};
constexpr tOrigin kTypes{"storageMapTypes", 0};

constexpr u64 kWordSize = sizeof(u32);
constexpr u64 kLargestConvertedElement = sizeof(tStoredTimestamp);

/// Exchanges the outer words, then those next to them. With two words the second exchange undoes the first, and
/// stored records are laid out accordingly.
void swapWords(u8* element, u64 words) {
  if (words < 3) return;
  for (u64 low = 0; low < 2 && low < words / 2; ++low) {
    u8* word = element + low * kWordSize;
    std::swap_ranges(word, word + kWordSize, element + (words - 1 - low) * kWordSize);
  }
}

}  // namespace

const tStorageMapField* tStorageMap::findField(std::span<const tStorageMapField> fields, u32 key,
                                               const tOrigin& unknownKey, tStatus& status) {
  const auto found = std::ranges::find(fields, key, &tStorageMapField::key);
  if (found == fields.end()) status.set(kFieldNotFound, unknownKey);
  return status.isFatal() ? nullptr : &*found;
}

u64 tStorageMap::getFieldCount(u32 key, tStatus& status) {
  const tStorageMapField* field = getFieldDescriptor(key, status);
  return field ? field->count : 0;
}

u64 tStorageMap::getFieldElementSize(u32 key, tStatus& status) {
  const tStorageMapField* field = getFieldDescriptor(key, status);
  return field ? field->elementSize : 0;
}

const tStorageMapField* tStorageMap::admit(u32 key, u64 index, u64 count, const void* buffer, const tOrigin& origin,
                                           tStatus& status) const {
  const tStorageMapField* field = getFieldDescriptor(key, status);
  if (!field) return nullptr;
  if (!buffer) status.set(kNullArgument, origin);
  if (index >= field->count || !fitsWithin(index, count, field->count)) status.set(kElementOutOfRange, origin);
  return status.isFatal() ? nullptr : field;
}

void tStorageMap::refuseCRCField(u32 key, const tOrigin& origin, tStatus& status) const {
  if (section_.crcField && key == section_.crcField->key) status.set(kCRCFieldReadOnly, origin);
}

void tStorageMap::writeFieldBytes(u32 key, u64 index, u64 count, const void* source, u64 elementSize, tStatus& status) {
  const tStorageMapField* field = admit(key, index, count, source, kCommon, status);
  if (!field) return;
  if (elementSize != field->elementSize) status.set(kElementSizeMismatch, kCommon);
  refuseCRCField(key, kCommon, status);
  writeElements(*field, index, count, source, status);
}

void tStorageMap::readFieldBytes(u32 key, u64 index, u64 count, void* destination, u64 elementSize, tStatus& status) {
  const tStorageMapField* field = admit(key, index, count, destination, kCommon, status);
  if (!field) return;
  if (elementSize != field->elementSize) status.set(kElementSizeMismatch, kCommon);
  readElements(*field, index, count, destination, status);
}

void tStorageMap::setTyped(tFieldType type, u32 key, u64 index, u64 count, const void* values, tStatus& status) {
  const tStorageMapField* field = admit(key, index, count, values, kTypes, status);
  if (!field) return;
  refuseCRCField(key, kTypes, status);
  if (type != field->typeCode) status.set(kFieldTypeMismatch, kTypes);
  if (type == tFieldType::kString) {
    writeStrings(*field, index, {static_cast<const tBasicString*>(values), count}, status);
  } else {
    writeElements(*field, index, count, values, status);
  }
}

void tStorageMap::getTyped(tFieldType type, u32 key, u64 index, u64 count, void* values, tStatus& status) {
  const tStorageMapField* field = admit(key, index, count, values, kTypes, status);
  if (!field) return;
  if (type != field->typeCode) status.set(kFieldTypeMismatch, kTypes);
  if (type == tFieldType::kString) {
    readStrings(*field, index, {static_cast<tBasicString*>(values), count}, status);
  } else {
    readElements(*field, index, count, values, status);
  }
}

u64 tStorageMap::addressOf(const tStorageMapField& field, u64 index) const {
  return section_.baseAddress + field.byteOffset + index * field.stride;
}

bool tStorageMap::isReversed(const tStorageMapField& field) const {
  return section_.byteOrder == tStorageMapSection::kBigEndian && field.typeCode != tFieldType::kString;
}

// Its own inverse, so it serves both directions.
void tStorageMap::convert(const tStorageMapField& field, u8* element) const {
  if (isReversed(field)) std::reverse(element, element + field.elementSize);
  if (field.wordSwap) swapWords(element, field.elementSize / kWordSize);
}

void tStorageMap::writeElements(const tStorageMapField& field, u64 index, u64 count, const void* source,
                                tStatus& status) {
  const bool converted = isReversed(field) || field.wordSwap;
  if (converted && field.elementSize > kLargestConvertedElement) status.set(kElementSizeMismatch, kCommon);

  std::array<u8, kLargestConvertedElement> scratch;
  for (u64 i = 0; i < count && status.isNotFatal(); ++i) {
    const u8* element = static_cast<const u8*>(source) + i * field.elementSize;
    if (converted) {
      std::copy_n(element, field.elementSize, scratch.data());
      convert(field, scratch.data());
      element = scratch.data();
    }
    device_.write(element, addressOf(field, index + i), field.elementSize, status);
  }
}

void tStorageMap::readElements(const tStorageMapField& field, u64 index, u64 count, void* destination,
                               tStatus& status) {
  for (u64 i = 0; i < count && status.isNotFatal(); ++i) {
    u8* element = static_cast<u8*>(destination) + i * field.elementSize;
    device_.read(addressOf(field, index + i), field.elementSize, element, status);
    if (status.isNotFatal()) convert(field, element);
  }
}

void tStorageMap::writeStrings(const tStorageMapField& field, u64 index, std::span<const tBasicString> strings,
                               tStatus& status) {
  constexpr u8 kPadding = 0;
  for (u64 i = 0; i < strings.size() && status.isNotFatal(); ++i) {
    const tBasicString& text = strings[i];
    if (text.size() >= field.elementSize) status.set(kElementOutOfRange, kCommon);
    const u64 slot = addressOf(field, index + i);
    if (!text.empty()) device_.write(text.c_str(), slot, text.size(), status);
    for (u64 at = text.size(); at < field.elementSize; ++at) device_.write(&kPadding, slot + at, 1, status);
  }
}

void tStorageMap::readStrings(const tStorageMapField& field, u64 index, std::span<tBasicString> strings,
                              tStatus& status) {
  const tPoolBlock<char> buffer = makePoolBlock<char>(field.elementSize, status);
  for (u64 i = 0; i < strings.size() && status.isNotFatal(); ++i) {
    device_.read(addressOf(field, index + i), field.elementSize, buffer.get(), status);
    if (status.isFatal()) return;
    const std::string_view slot(buffer.get(), field.elementSize);
    if (const size_t length = slot.find('\0'); length != slot.npos) {
      strings[i].assign({slot.data(), length}, status);
    } else {
      strings[i].clear();  // erased flash, most likely
    }
  }
}

u32 tStorageMap::computeCRC(tStatus& status) {
  const u64 before = section_.crcField->byteOffset;
  const u64 skipped = section_.crcField->stride * section_.crcField->count;
  tByteVector covered(section_.size - skipped, status);
  if (status.isFatal()) return 0;
  device_.read(section_.baseAddress, before, covered.data(), status);
  device_.read(section_.baseAddress + before + skipped, covered.size() - before, covered.data() + before, status);
  return status.isFatal() ? 0 : section_.checksum->compute(covered, status);
}

void tStorageMap::commit(bool force, tStatus& status) {
  if (status.isFatal()) return;
  if (hasCRC()) {
    const u32 crc = computeCRC(status);
    writeElements(*section_.crcField, 0, 1, &crc, status);
  }
  device_.commit(section_.baseAddress, section_.size, force, status);
}

void tStorageMap::refresh(tStatus& status) { device_.reload(section_.baseAddress, section_.size, status); }

bool tStorageMap::verifyCRC(tStatus& status) {
  if (status.isFatal()) return false;
  if (!hasCRC()) {
    status.set(kMapHasNoCRC, kCommon);
    return false;
  }
  const u32 computed = computeCRC(status);
  u32 stored = ~u32{0};  // a narrower field fills only the low bytes
  readElements(*section_.crcField, 0, 1, &stored, status);
  return status.isNotFatal() && stored == computed;
}

}  // namespace nQelPellam100
