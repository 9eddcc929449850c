#include "storage/description_tree.h"

#include "tests/storage/storage_fixture.h"

namespace nQelPellam100 {
namespace {

using model::kDeviceNodeAddress;
using model::kFirstNodeAddress;
using model::littleEndian;

class DescriptionTree : public tPlatformFixture, public tMemoryRig {
 protected:
  DescriptionTree() : tMemoryRig(kQuarro) { EXPECT_EQ(open(), kSuccess); }

  u32 lookUp(tNodeKey key) {
    return tKRX9EEPROMDeviceSpecificNode::find(*memory->getDevice(), caps, status).getValue(key, status);
  }
};

TEST_F(DescriptionTree, ADamagedDescriptionGivesItsError) {
  const struct {
    const char* what;
    u32 address;
    tImage bytes;
    i32 code;
  } cases[] = {
      {"root beyond the store", 16, littleEndian(2046, 4), kStorageFault},
      {"empty second list selected", model::kSelectorAddress, {1}, kStorageFault},
      {"end of the list", kFirstNodeAddress, {0, 0}, kStorageFault},
      {"link of no kind", kFirstNodeAddress, {0x11, 0}, kStorageFault},
      {"relative link to itself", kFirstNodeAddress, {2, 0}, kStorageFault},
      {"absolute link to itself", kFirstNodeAddress, {kFirstNodeAddress, 0}, kStorageFault},
      {"absolute link to the node", kFirstNodeAddress, {kDeviceNodeAddress, 0}, kSuccess},
      {"no payload", kDeviceNodeAddress + 4, {4, 0, 0, 0, 0xFF, 0xFF}, kStorageCorrupt},
      {"part of a format word", kDeviceNodeAddress + 4, {5, 0, 0, 0, 0, 0x0D, 0x80}, kStorageCorrupt},
      {"length that wraps", kDeviceNodeAddress + 4, littleEndian(0xFFFFFFF0, 4), kStorageCorrupt},
      {"CRC", kDeviceNodeAddress + 13, {0x55}, kStorageCorrupt},
      {"older format", kDeviceNodeAddress, model::deviceNode({}, 1), kStorageFormatObsolete},
      {"old format", kDeviceNodeAddress, model::deviceNode({}, 2), kStorageFormatObsolete},
      {"no format", kDeviceNodeAddress, model::deviceNode({}, 0), kStorageFault},
      {"unknown format", kDeviceNodeAddress, model::deviceNode({}, 5), kStorageFault},
  };
  const tImage good = chip().bytes;
  for (const auto& test : cases) {
    chip().bytes = good;
    model::place(chip().bytes, test.address, test.bytes);
    EXPECT_EQ(lookUp(tNodeKey::kLayoutWord), test.code == kSuccess ? 1 : 0) << test.what;
    EXPECT_EQ(takeCode(), test.code) << test.what;
  }
}

TEST_F(DescriptionTree, OnlyWholeEntriesWithTheWholeKeyMatch) {
  model::place(chip().bytes, kDeviceNodeAddress, model::deviceNode({{2, 0x12345678}, {0x10030, 7}}));
  EXPECT_EQ(lookUp(tNodeKey::kLayoutWord), 0x12345678);
  EXPECT_EQ(lookUp(tNodeKey::kSingleCopyRegion), 0xFFFF);

  // Format 3, with a last key that has no value.
  const tImage payload = {3, 0, 0, 0, 2, 0, 0x34, 0x12, 48, 0};
  model::place(chip().bytes, kDeviceNodeAddress + 4, littleEndian(14, 4));
  model::place(chip().bytes, kDeviceNodeAddress + 8, payload);
  model::place(chip().bytes, kDeviceNodeAddress + 18, littleEndian(model::storeCRC(payload), 2));
  EXPECT_EQ(lookUp(tNodeKey::kLayoutWord), 0x1234);
  EXPECT_EQ(lookUp(tNodeKey::kSingleCopyRegion), 0xFFFF);
  EXPECT_EQ(takeCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
