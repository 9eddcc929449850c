#pragma once

#include <string>

#include "model/serial/store_image.h"

// What a factory writes into an accessory's EEPROM.

namespace model {

constexpr u16 kScalingTag = 0x6366;
constexpr u16 kMappingTag = 0x636A;

struct tAccessoryBlock {
  u16 tag;
  tImage payload;
};

// The contents before they are framed.
struct tAccessoryContents {
  // The header and the chain of blocks, followed by erased bytes up to 1024.
  tImage build() const;

  std::string name = "Accessory";
  std::string serialNumber = "0001";
  u16 formatVersion = 1;
  std::vector<tAccessoryBlock> blocks{};
};

// `words` are the coefficients and any extra words.
tImage scalingEntry(u8 kind, u8 subKind, i8 order, const std::vector<u32>& words = {});
// A count, followed by that many items.
tAccessoryBlock countedBlock(u16 tag, const std::vector<tImage>& items);

// A valid image with one linear scaling.
tImage accessoryImage(u32 gain = 1, const std::string& serialNumber = "0001");

}  // namespace model
