/*
 * Finds the integers in serialized settings by reading the bytes into an object and writing it
 * back through a writer that notes offsets instead of bytes. Changing a field or resizing a
 * sequence starts from that list, and a sequence's element size is found by trial. overwriteBytes
 * ignores the structure.
 */
#include "tests/fuzz/device/settings_edits.h"

#include <algorithm>

namespace fuzz {
namespace {

using namespace nQelVarnel100;
using tBytes = std::vector<u8>;

constexpr size_t kLargestElement = 160;
constexpr size_t kLargestSettings = 16 * 1024;
constexpr size_t kCountsTried = 6;

struct tField {
  size_t offset;
  u32 width;
  u64 value;
};

class tFieldLister final : public tEncodingWriter<iObjectWriter> {
 public:
  std::vector<tField> fields;
  size_t size = 0;

 private:
  void writeInteger(u64 value, u32 width, i32&) override {
    fields.push_back({size, width, value});
    size += width;
  }
};

/// None unless the bytes are exactly one object of the class.
std::vector<tField> fieldsOf(const std::string& settingsClass, const tBytes& bytes) {
  tStatus2 status;
  tFieldLister lister;
  if (const auto settings = hosted::readSettings(settingsClass, bytes, status)) {
    settings->writeExternal(lister, status.word());
  }
  // A failed read leaves size at 0, and trailing bytes leave it short; both give an empty list.
  if (lister.size != bytes.size()) return {};
  return std::move(lister.fields);
}

// Big-endian, from the last byte back: 0x0102 in four bytes becomes 00 00 01 02. Bits beyond the
// width are lost.
void store(tBytes& bytes, const tField& field, u64 value) {
  for (u32 index = field.width; index-- > 0; value >>= 8) bytes[field.offset + index] = static_cast<u8>(value);
}

/// As if the field counted elements of that size. The first element of an empty sequence is all zeros.
tBytes resized(tBytes bytes, const tField& count, size_t elementSize, size_t newCount) {
  const size_t first = count.offset + count.width;
  if (first + count.value * elementSize > bytes.size()) return {};
  store(bytes, count, newCount);
  // Elements go from the front: 3 down to 1 with 4-byte elements erases the first 8 bytes after
  // the count.
  if (newCount <= count.value) {
    bytes.erase(bytes.begin() + first, bytes.begin() + first + (count.value - newCount) * elementSize);
    return bytes;
  }
  tBytes added((newCount - count.value) * elementSize);
  for (size_t index = 0; index < added.size() && count.value != 0; ++index) {
    added[index] = bytes[first + index % elementSize];
  }
  bytes.insert(bytes.begin() + first, added.begin(), added.end());
  return bytes;
}

/// The wire does not say what is a count, but only a count cannot change on its own. 0 for any other field.
size_t elementSizeOf(const host::tSupervisorRequest& request, const tField& field) {
  // Size 0 comes first: if the bytes still parse with just the field raised by one, it is no
  // count. Otherwise the smallest size that makes them parse wins.
  for (size_t size = 0; size <= kLargestElement; ++size) {
    if (!fieldsOf(request.settingsClass, resized(request.settings, field, size, field.value + 1)).empty()) return size;
  }
  return 0;
}

}  // namespace

void changeField(host::tSupervisorRequest& request, tChoices& choices) {
  const std::vector<tField> fields = fieldsOf(request.settingsClass, request.settings);
  const size_t index = choices.integer(2);
  const u64 value = choices.number();
  if (!fields.empty()) store(request.settings, fields[index % fields.size()], value);
}

void resizeSequence(host::tSupervisorRequest& request, tChoices& choices) {
  std::vector<tField> counts = fieldsOf(request.settingsClass, request.settings);
  std::erase_if(counts, [&](const tField& f) { return f.width != sizeof(u32) || f.value > request.settings.size(); });
  const size_t first = choices.byte();
  const size_t newCount = choices.number();
  for (size_t index = first; index < first + kCountsTried && !counts.empty(); ++index) {
    const tField& count = counts[index % counts.size()];
    const size_t size = elementSizeOf(request, count);
    if (size == 0) continue;
    // size is not 0 here, so the division is defined; 4-byte elements are capped at 4096.
    request.settings = resized(request.settings, count, size, std::min(newCount, kLargestSettings / size));
    return;
  }
}

void overwriteBytes(host::tSupervisorRequest& request, tChoices& choices) {
  // The modulus is one more than the length, so empty settings work and a stretch may start at the
  // end and lengthen them.
  const size_t offset = choices.integer(2) % (request.settings.size() + 1);
  const size_t end = offset + choices.below(32);
  request.settings.resize(std::max(request.settings.size(), end));
  for (size_t index = offset; index < end; ++index) request.settings[index] = choices.byte();
}

}  // namespace fuzz
