/*
 * Builds the bytes of a module's memory: a short header, a linked node, the device node with its
 * table of keys, and data regions framed with a length and a CRC. The tStoreContents constructor
 * picks a family's keys, sizes and zeroed data, and build() frames that data and places it at the
 * addresses the keys give. Changes to the contents therefore have to come before build().
 */
#include "model/serial/store_image.h"

#include <algorithm>

namespace model {
namespace {

constexpr u32 kWordBlockSize = 30;

tImage operator+(tImage a, const tImage& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

u32 sizeOf(const tImage& bytes) { return static_cast<u32>(bytes.size()); }
tImage withCRC(const tImage& bytes) { return bytes + littleEndian(storeCRC(bytes), 2); }

u32 calibrationSizeOf(tStoreFamily family) {
  using enum tStoreFamily;
  // The calibration format: a header, a record for each channel and four records of the second kind.
  const auto records = [](u32 channels) { return 16 + 124 * channels + 4 * 49; };
  const std::map<tStoreFamily, u32> sizes = {
      {kBrisa, 184},      {kCorvo, 176},           {kGorsk, 2176},        {kIlvar, 144},         {k8535, 793},
      {kResampling, 550}, {kLargeResampling, 550}, {kDunmar, records(8)}, {kPradis, records(8)}, {kQuarro, records(2)},
  };
  // A family without an entry makes at() throw, so a new one needs its size here.
  return sizes.at(family);
}

}  // namespace

// No bytes at all give 0xFFFF.
u16 storeCRC(const tImage& bytes) {
  u16 crc = 0xFFFF;
  for (const u8 byte : bytes) {
    // Sixteen clocks: the byte and the zero byte that follows it.
    crc ^= byte << 8;
    for (int clock = 0; clock < 16; ++clock) crc = static_cast<u16>(crc << 1 ^ (crc & 0x8000 ? 0x8005 : 0));
  }
  return crc;
}

// 0x1234 with width 2 becomes 34 12. The width must not exceed 4, as a 32-bit shift of a u32 is
// undefined.
tImage littleEndian(u32 value, u32 width) {
  tImage bytes;
  for (u32 i = 0; i < width; ++i) bytes.push_back(static_cast<u8>(value >> 8 * i));
  return bytes;
}

void place(tImage& image, u32 address, const tImage& bytes) {
  if (image.size() < address + bytes.size()) image.resize(address + bytes.size(), kErased);
  std::ranges::copy(bytes, image.begin() + address);
}

// The length leaves out the CRC, and the CRC covers the payload alone: one key in format 4 makes a
// payload of 12 bytes and a length of 16. In format 3 values lose their upper half, so 0x100000 is
// written as 0.
tImage deviceNode(const std::map<u32, u32>& keys, u32 format) {
  const u32 width = format == 3 ? 2 : 4;
  tImage payload = littleEndian(format, 4);
  for (const auto& [key, value] : keys) payload = payload + littleEndian(key, width) + littleEndian(value, width);
  // No link, type 1, and a length that counts itself.
  return littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(4 + sizeOf(payload), 4) + withCRC(payload);
}

// The length counts the data alone, while the CRC also covers the counter: 30 bytes of data take 2
// + 30 + 4 + 2 = 38.
tImage flashCopy(const tImage& data, u32 counter) {
  return littleEndian(sizeOf(data), 2) + withCRC(data + littleEndian(counter, 4));
}

tImage eepromSection(const tImage& data) { return littleEndian(sizeOf(data), 2) + withCRC(data); }

tStoreContents::tStoreContents(tStoreFamily family) : family(family) {
  data[kCalibrationKey] = data[kSecondCalibrationKey] = tImage(calibrationSizeOf(family));
  data[kWordBlockKey] = tImage(kWordBlockSize);
  if (family == tStoreFamily::kQuarro) {
    storeSize = 2048;
    // The sections lie back to back: 460 bytes of calibration plus length and CRC are 0x1D0, which
    // leads from 0x400 to 0x5D0 and 0x7A0. A larger calibration would be overwritten by the next
    // section.
    keys = {{kLayoutWordKey, 1}, {kCalibrationKey, 0x400}, {kSecondCalibrationKey, 0x5D0}, {kWordBlockKey, 0x7A0}};
    return;
  }

  storeSize = family == tStoreFamily::kLargeResampling ? 0x1000000 : 0x400000;
  data[kCustomInformationKey] = tImage(14);
  // The copies start 0x1000 apart, a flash sector each, so one can be erased without the other.
  keys = {
      {kCalibrationKey, 0xA000},         {kCalibrationKey + 1, 0xB000},
      {kSecondCalibrationKey, 0x8000},   {kSecondCalibrationKey + 1, 0x9000},
      {kWordBlockKey, 0xC000},           {kWordBlockKey + 1, 0xD000},
      {kCustomInformationKey, 0xE000},   {kCustomInformationKey + 1, 0xF000},
      {kDirectAreaAddressKey, 0x100000}, {kDirectAreaSizeKey, 0x100000},
      {kMinimumFPGAVersionKey, 0},
  };
  if (family == tStoreFamily::k8535) keys[kLayoutWordAddressKey] = 0x10000;
  if (family == tStoreFamily::kIlvar) {
    keys[kSingleCopyKey] = 0x7000;
    data[kSingleCopyKey] = tImage(128);
  }
}

tImage tStoreContents::build() const {
  tImage image;
  place(image, 12, littleEndian(kSelectorAddress, 4) + littleEndian(kFirstNodeAddress, 4) + littleEndian(0, 4));
  place(image, kSelectorAddress, littleEndian(0, 4));
  // The link is relative to this node: 0x30 - 0x20 = 0x10, stored as 0x12 with the flag.
  place(image, kFirstNodeAddress, littleEndian((kDeviceNodeAddress - kFirstNodeAddress) | 2, 2) + littleEndian(7, 2));
  place(image, kDeviceNodeAddress, deviceNode(keys));

  const auto placeAtKey = [&](u32 key, const tImage& bytes) {
    if (keys.contains(key)) place(image, keys.at(key), bytes);
  };
  for (const auto& [key, bytes] : data) {
    if (family == tStoreFamily::kQuarro) {
      placeAtKey(key, eepromSection(bytes));
    } else {
      placeAtKey(key, flashCopy(bytes, 1));
      // Where the next key is absent, as for kSingleCopyKey, this second copy is dropped.
      placeAtKey(key + 1, flashCopy(bytes, 0));
    }
  }
  placeAtKey(kLayoutWordAddressKey, littleEndian(layoutWord, 4));
  return image;
}

}  // namespace model
