#pragma once

#include <qel/types.h>

#include <map>
#include <vector>

// What a factory writes into a module's flash or EEPROM.
namespace model {

using tImage = std::vector<u8>;

constexpr u8 kErased = 0xFF;

enum class tStoreFamily {
  kBrisa,
  kCorvo,
  kGorsk,
  kIlvar,
  k8535,
  kResampling,       // Eskarel, Falun, Jastro, Kelvor, Lumbra, Morvik and Orlan
  kLargeResampling,  // the 8676 and the next generation, with four times the flash
  kDunmar,
  kPradis,
  kQuarro,
};

// The keys of the device-specific node. Where there are two copies, the second one's key is the next.
enum tStoreKey : u32 {
  kLayoutWordKey = 2,
  kSingleCopyKey = 48,
  kCalibrationKey = 64,
  kSecondCalibrationKey = 66,
  kWordBlockKey = 68,
  kDirectAreaAddressKey = 80,
  kDirectAreaSizeKey = 81,
  kCustomInformationKey = 82,
  kMinimumFPGAVersionKey = 84,
  kLayoutWordAddressKey = 96,
};

// A store's contents before they are framed. A test takes a family's and changes what it cares about.
struct tStoreContents {
  explicit tStoreContents(tStoreFamily family);

  // The description and every region that has both data and a key.
  tImage build() const;

  tStoreFamily family;
  u32 storeSize;
  std::map<u32, u32> keys;
  std::map<u32, tImage> data;  // by the region's first key; zeros at first
  u32 layoutWord = 0;          // goes where kLayoutWordAddressKey says
};

// The pieces of an image, for tests that damage one.

constexpr u32 kSelectorAddress = 0x18;
constexpr u32 kFirstNodeAddress = 0x20;  // of another type; it links to the next
constexpr u32 kDeviceNodeAddress = 0x30;

u16 storeCRC(const tImage& bytes);
tImage littleEndian(u32 value, u32 width);
// Grows the image with erased bytes as needed.
void place(tImage& image, u32 address, const tImage& bytes);

// Format 3 has keys and values of two bytes; any other is written with four.
tImage deviceNode(const std::map<u32, u32>& keys, u32 format = 4);
tImage flashCopy(const tImage& data, u32 counter);
tImage eepromSection(const tImage& data);

}  // namespace model
