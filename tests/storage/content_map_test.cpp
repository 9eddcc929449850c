/*
 * Checks where the content map places fields, areas and sub-fields for several module models, and
 * which code it gives when there is no such place. Each test opens a rig for one model, asks for
 * locations and takes the status code. A location depends on the selected section and on whether
 * addressing is relative, so the order of these calls matters.
 */
#include "storage/flash/cached_region.h"
#include "tests/storage/storage_fixture.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kInImage = 0x80000000;  // bit 31: an address in the cached image, not in the flash

class ContentMap : public tPlatformFixture {};

// An end of a range is a value, a power of ten and a unit: {-500, -3, kUnitVolts} is -0.5 V.
constexpr tPhysicalRange k10V = {{-10, 0, kUnitVolts}, {10, 0, kUnitVolts}};
constexpr tPhysicalRange k500mV = {{-500, -3, kUnitVolts}, {500, -3, kUnitVolts}};
constexpr tPhysicalRange k200mV = {{-200, -3, kUnitVolts}, {200, -3, kUnitVolts}};
constexpr tPhysicalRange k100mV = {{-100, -3, kUnitVolts}, {100, -3, kUnitVolts}};
constexpr tPhysicalRange k2V = {{-2000, -3, kUnitVolts}, {2000, -3, kUnitVolts}};
// The numbers of k10V in another unit, so a lookup that compares just the numbers would wrongly
// find a match.
constexpr tPhysicalRange kOtherUnit = {{-10, 0, 2}, {10, 0, 2}};

struct tChannelCase {
  tChannelField field;
  // Left out, its size is zero, which marks a field that must be refused.
  tFieldLocation location;
  i32 code = kBadSelector;  // where there is no location
};

// Opens one model and looks up each field in the calibration section. Addresses in the cases count
// from base, so a table can be checked against offsets alone.
void expectChannelFields(const tStorageCase& which, u32 base, std::initializer_list<tChannelCase> cases) {
  tMemoryRig rig(which);
  ASSERT_EQ(rig.open(), kSuccess);
  // Needed because opening may leave another section selected: Brisa starts on the second
  // calibration section, where it has no table.
  rig.eeprom().selectSection(kCalibrationSection, rig.status);
  for (const tChannelCase& test : cases) {
    SCOPED_TRACE(testing::Message() << which.model << ", case " << &test - cases.begin());
    const bool exists = test.location.size != 0;
    // A refused field must give address 0 as well as size 0, without the base added.
    EXPECT_EQ(rig.map().locateChannelField(test.field, rig.status),
              (tFieldLocation{exists ? base + test.location.address : 0, test.location.size}));
    EXPECT_EQ(rig.takeCode(), exists ? kSuccess : test.code);
  }
}

TEST_F(ContentMap, PlacesChannelFieldsByFamily) {
  // Rows that end in 0 need a range, and it must suit the other selectors: k2V is found for {18,
  // 2, 3} but refused for {16, 1, 0}. The rows without a location also try an index of 8 and one
  // large enough to overflow the address arithmetic.
  expectChannelFields(kDunmar, kInImage + 2,
                      {
                          {{17, 1, 2, nullptr, 3}, {303, 4}},
                          {{19, 1, 0, nullptr, 1}, {16, 1}},
                          {{15, 1, 7, nullptr, 4}, {948, 4}},
                          {{18, 1, 0, &k200mV, 0}, {128, 4}},
                          {{18, 1, 1, &k100mV, 0}, {260, 4}},
                          {{18, 1, 0, &k10V, 0}, {88, 4}},
                          {{17, 1, 1, &k500mV, 0}, {240, 4}},
                          {{18, 1, 0, nullptr, 2}, {34, 4}},
                          {{16, 2, 1, nullptr, 1}, {1066, 4}},
                          {{18, 2, 3, &k2V, 0}, {1192, 4}},
                          {{17, 1, 0, &kOtherUnit, 0}},
                          {{17, 1, 0, nullptr, 0}},
                          {{16, 1, 0, &k2V, 0}},
                          {{17, 2, 0, &k200mV, 0}},
                          {{14, 1, 0, nullptr, 1}},
                          {{17, 1, 0, nullptr, 5}},
                          {{17, 2, 0, nullptr, 2}},
                          {{17, 3, 0, nullptr, 1}},
                          {{17, 1, 8, nullptr, 1}},
                          {{19, 2, 4, nullptr, 1}},
                          {{19, 2, 0x05397829, nullptr, 1}},  // 49 times this wraps
                      });
  // Brisa does not use the second selector to place a field: 9 gives offset 92 here, and 5 gives
  // the same offset in a later test.
  expectChannelFields(kBrisa, kInImage + 2,
                      {
                          {{18, 9, 1, nullptr, 4}, {92, 4}},
                          {{18, 0, 2, nullptr, 8}, {180, 4}},
                          {{17, 1, 0, nullptr, 1}},
                          {{17, 1, 0, nullptr, 9}},
                          {{17, 1, 3, nullptr, 2}},
                          {{19, 1, 0, nullptr, 2}},
                      });
  expectChannelFields(kIlvar, kInImage + 208, {{{11, 2, 7}, {116, 4}}, {{10, 0, 0}, {0, 4}}, {{10, 0, 8}}, {{17}}});
  // The base lacks bit 31, so these fields are addressed in the storage itself and not in a cached
  // image.
  expectChannelFields(kQuarro, 0x402, {{{17, 1, 1, nullptr, 1}, {145, 4}}});
  // The whole lookup is unsupported for this model, hence a code other than the default
  // kBadSelector.
  expectChannelFields(k8535, 0, {{{17, 1, 0, nullptr, 1}, {}, kNotSupported}});
}

TEST_F(ContentMap, FieldsFollowTheSelectedSectionButWordFieldsDoNot) {
  tMemoryRig rig(kPradis);
  ASSERT_EQ(rig.open(), kSuccess);
  iEEPROMContentMap& map = rig.map();
  tStatus2& status = rig.status;
  EXPECT_EQ(map.locateField(kChannelWordsField, status), (tFieldLocation{kInImage + 1212 + 1008, 32}));
  map.selectSection(1, status);
  EXPECT_EQ(map.locateField(kSecondHeaderField, status), (tFieldLocation{kInImage + 2 + 8, 4}));
  map.setRelativeAddressing(false, status);
  // Without relative addressing the result is the bare offset in the section, with neither the
  // section's start nor bit 31.
  EXPECT_EQ(map.locateField(kChannelBytesField, status), (tFieldLocation{1040, 8}));
  // Still an image address, although section 1 is selected and relative addressing is off.
  EXPECT_EQ(map.locateWordField(kSecondWordField, status), (tFieldLocation{kInImage + 2432, 10}));
  EXPECT_EQ(rig.takeCode(), kSuccess);
  // Identifiers of section fields are not accepted as word fields.
  map.locateWordField(kFirstHeaderField, status);
  EXPECT_EQ(rig.takeCode(), kBadSelector);
  map.locateSubField(0, 0, status);
  EXPECT_EQ(rig.takeCode(), kNotSupported);
}

// Only while addressing is relative does the second section, which Brisa has no table in, refuse its fields.
TEST_F(ContentMap, BrisaFieldsAreSectionOffsetsWithoutRelativeAddressing) {
  tMemoryRig rig(kBrisa);
  ASSERT_EQ(rig.open(), kSuccess);
  iEEPROMContentMap& map = rig.map();
  const tChannelField field = {18, 5, 1, nullptr, 4};
  EXPECT_EQ(map.getSelectedSection(rig.status), kSecondCalibrationSection);
  map.locateChannelField(field, rig.status);
  EXPECT_EQ(rig.takeCode(), kBadState);
  map.setRelativeAddressing(false, rig.status);
  // The offset is the one found in the first section's table, now without a base.
  EXPECT_EQ(map.locateChannelField(field, rig.status), (tFieldLocation{92, 4}));
  EXPECT_EQ(rig.takeCode(), kSuccess);
}

TEST_F(ContentMap, ASectionThatTheModuleLacksHasNoFields) {
  tMemoryRig rig(kBrisa);
  ASSERT_EQ(rig.open(), kSuccess);
  // All bits set stands for a section with no address; zero would be a possible address.
  EXPECT_EQ(rig.sectionAddress(kSecondCalibrationSection), 0xFFFFFFFF);
  rig.eeprom().setWriteMode(rig.status);
  rig.eeprom().writeFieldBytesById(kThirdHeaderField, pattern(4, 1), rig.status);
  EXPECT_EQ(rig.takeCode(), kBadState);
  rig.eeprom().writeChannelCalibrationFieldBytes({17, 1, 0, nullptr, 2}, pattern(4, 1), rig.status);
  EXPECT_EQ(rig.takeCode(), kBadState);
  rig.eeprom().copySection(rig.status);
  EXPECT_EQ(rig.takeCode(), kBadDataSize);
  rig.map().locateField(kChannelBytesField, rig.status);
  EXPECT_EQ(rig.takeCode(), kBadSelector);
  // Each of the calls above was turned down before it reached the flash.
  EXPECT_THAT(rig.flash().operations, IsEmpty());
}

TEST_F(ContentMap, AreasComeFromTheDescriptionAndTheRegions) {
  auto contents = kIlvar.contents();
  contents.keys[model::kDirectAreaSizeKey] = 0x80000;
  tMemoryRig rig(kIlvar, contents);
  ASSERT_EQ(rig.open(), kSuccess);
  // Asks for address and size separately and clears the status in between, so a refused address
  // does not affect the size query. The code returned is that of the size.
  const auto area = [&](u32 kind) {
    const u32 address = rig.eeprom().getAreaAddress(kind, rig.status);
    releaseStatus2(rig.status);
    const u32 size = rig.eeprom().getAreaSize(kind, rig.status);
    return std::tuple{address, size, rig.takeCode()};
  };
  using testing::FieldsAre;
  EXPECT_THAT(area(0), FieldsAre(0x100000, 0x80000, kSuccess));
  EXPECT_THAT(area(1), FieldsAre(kInImage + 188, 14, kSuccess));
  EXPECT_THAT(area(2), FieldsAre(kInImage + 208, 128, kSuccess));
  // An unknown kind gives all bits set, while a known kind with nothing behind it gives zeros
  // below. The code is the same for both.
  EXPECT_THAT(area(3), FieldsAre(0xFFFFFFFF, 0xFFFFFFFF, kNotSupported));

  // A single copy that is damaged is left out.
  rig.flash().store(0x7010, {1});
  // Opening again is what makes the map notice the damaged byte.
  ASSERT_EQ(rig.open(), kSuccess);
  EXPECT_THAT(area(2), FieldsAre(0, 0, kNotSupported));

  // So is the direct area when the description does not give it.
  contents.keys.erase(model::kDirectAreaAddressKey);
  contents.keys.erase(model::kDirectAreaSizeKey);
  rig.flash().replaceContents(contents.build());
  ASSERT_EQ(rig.open(), kSuccess);
  EXPECT_THAT(area(0), FieldsAre(0, 0, kNotSupported));
}

TEST_F(ContentMap, OnlyTheSerialEEPROMHasSubFields) {
  tMemoryRig rig(kQuarro);
  ASSERT_EQ(rig.open(), kSuccess);
  // Each row's kinds 0, 2, 3 and 4, at 0x380 and on.
  const struct {
    u32 kind, index;
    tFieldLocation location;
  } cells[] = {
      {0, 0, {916, 4}}, {2, 0, {908, 4}}, {3, 0, {915, 1}}, {4, 0, {907, 1}}, {0, 1, {959, 1}}, {2, 1, {931, 1}},
      {3, 1, {957, 1}}, {4, 1, {929, 1}}, {0, 2, {958, 1}}, {2, 2, {930, 1}}, {3, 2, {957, 1}}, {4, 2, {929, 1}},
  };
  // The cells follow no single stride: row 0 has fields of four bytes, and rows 1 and 2 share the
  // same byte for kinds 3 and 4.
  for (const auto& cell : cells) {
    EXPECT_EQ(rig.map().locateSubField(cell.kind, cell.index, rig.status), cell.location)
        << "kind " << cell.kind << ", row " << cell.index;
  }
  EXPECT_EQ(rig.takeCode(), kSuccess);
  // Kind 1 lies between valid kinds and kind 5 after them, and row 3 is one past the last.
  for (const auto& [kind, index] : {std::pair{1, 0}, {5, 0}, {0, 3}}) {
    rig.map().locateSubField(kind, index, rig.status);
    EXPECT_EQ(rig.takeCode(), kBadSelector);
  }
}

}  // namespace
}  // namespace nQelPellam100
