/*
 * Lays out an EEPROM image as a chain of blocks, the header first, each with its length, its tag,
 * the offset of the next block and a CRC. Payloads are put together first and then framed in
 * order, as the offsets depend on the image's size so far.
 */
#include "model/accessories/image.h"

namespace model {

namespace {

constexpr u32 kImageSize = 1024;
constexpr u32 kFrameSize = 8;  // length, tag, next block and CRC

void append(tImage& image, const auto& bytes) { image.insert(image.end(), bytes.begin(), bytes.end()); }

void appendBlock(tImage& image, const tAccessoryBlock& contents, bool last) {
  const auto length = static_cast<u32>(kFrameSize + contents.payload.size());
  tImage block = littleEndian(length, 2);
  append(block, littleEndian(contents.tag, 2));
  // The image doesn't hold this block yet, so its size is where the block starts. With the default
  // name and serial number, the header block is 44 bytes long and points to 44.
  append(block, littleEndian(last ? 0 : static_cast<u32>(image.size()) + length, 2));
  append(block, contents.payload);
  append(image, block);
  // The CRC covers length, tag, next offset and payload, but not itself.
  append(image, littleEndian(storeCRC(block), 2));
}

}  // namespace

tImage tAccessoryContents::build() const {
  // The header's plain values count up from 1.
  tImage header;
  for (const u32 value : {1u, 2u, 3u, 4u, u32{formatVersion}}) append(header, littleEndian(value, 2));
  append(header, tImage{5, 0, 0, 0, 6, 0, 7, 0, 8});
  for (const std::string& text : {name, serialNumber}) {
    append(header, littleEndian(static_cast<u32>(text.size()), 2));
    append(header, text);
  }

  tImage image;
  appendBlock(image, {0, header}, blocks.empty());
  // Compares addresses, so the loop must go by reference: a copy would never match the last
  // element.
  for (const tAccessoryBlock& block : blocks) appendBlock(image, block, &block == &blocks.back());
  // Contents longer than 1024 bytes would be cut off here.
  image.resize(kImageSize, kErased);
  return image;
}

tImage scalingEntry(u8 kind, u8 subKind, i8 order, const std::vector<u32>& words) {
  tImage entry{kind, subKind, static_cast<u8>(order)};
  for (const u32 word : words) append(entry, littleEndian(word, 4));
  return entry;
}

tAccessoryBlock countedBlock(u16 tag, const std::vector<tImage>& items) {
  tAccessoryBlock block{tag, littleEndian(static_cast<u32>(items.size()), 2)};
  for (const tImage& item : items) append(block.payload, item);
  return block;
}

tImage accessoryImage(u32 gain, const std::string& serialNumber) {
  const tAccessoryBlock scaling = countedBlock(kScalingTag, {scalingEntry(1, 0, 1, {0, gain, 0, 0})});
  return tAccessoryContents{.serialNumber = serialNumber, .blocks = {scaling}}.build();
}

}  // namespace model
