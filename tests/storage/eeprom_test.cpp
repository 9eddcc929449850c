#include "tests/storage/storage_fixture.h"

namespace nQelPellam100 {
namespace {

class Facade : public tPlatformFixture, public tMemoryRig {
 protected:
  Facade() : tMemoryRig(kDunmar) {
    EXPECT_EQ(open(), kSuccess);
    eeprom().setWriteMode(status);
  }
};

TEST_F(Facade, NeedsItsParts) {
  tEEPROM noMap(nullptr, memory->getDevice()), noDevice(&map(), nullptr);
  EXPECT_EQ(noMap.getSectionSize(kCalibrationSection, status), 0);
  EXPECT_EQ(takeCode(), kBadPointer);
  noDevice.setReadMode(status);
  EXPECT_EQ(takeCode(), kBadPointer);
  for (tEEPROM* facade : {&noMap, &noDevice}) {
    facade->readFieldById(kFirstHeaderField, {}, status);
    EXPECT_EQ(status.getLine(), 527);
    EXPECT_EQ(takeCode(), kBadPointer);
    facade->load(status);
    EXPECT_EQ(takeCode(), kBadPointer);
    EXPECT_FALSE(facade->isLoaded());
  }
}

TEST_F(Facade, FieldsAreMovedWholeToThePartOrToItsCopy) {
  const tChannelField field{17, 1, 2, nullptr, 3};
  tImage read(4), eight(8);
  eeprom().writeChannelCalibrationFieldBytes(field, pattern(4, 1), status);
  eeprom().writeChannelCalibrationField(field, pattern(4, 2), status);
  eeprom().readChannelCalibrationField(field, read, status);
  EXPECT_EQ(read, pattern(4, 2));
  eeprom().readChannelCalibrationFieldBytes(field, read, status);
  EXPECT_EQ(read, pattern(4, 1));

  eeprom().writeFieldBytesById(kSecondHeaderField, pattern(4, 3), status);
  eeprom().writeFieldById(kSecondHeaderField, pattern(4, 4), status);
  eeprom().readFieldById(kSecondHeaderField, read, status);
  EXPECT_EQ(read, pattern(4, 4));
  eeprom().readFieldBytesById(kSecondHeaderField, read, status);
  EXPECT_EQ(read, pattern(4, 3));
  eeprom().readValues(sectionAddress(kSecondCalibrationSection) + 8, eight.data(), 2, 2, status);
  EXPECT_EQ(eight, (tImage{3, 10, 17, 24, 0, 0, 0, 0}));

  // A size that differs from the field's reaches neither the caller's bytes nor the store.
  const tImage header = value(sectionAddress(kSecondCalibrationSection), 16);
  eeprom().readChannelCalibrationField(field, eight, status);
  EXPECT_EQ(takeCode(), kBadDataSize);
  EXPECT_EQ(eight, (tImage{3, 10, 17, 24, 0, 0, 0, 0}));
  eeprom().writeFieldById(kFirstHeaderField, read, status);
  EXPECT_EQ(takeCode(), kBadDataSize);
  eeprom().writeFieldBytesById(kSecondHeaderField, pattern(8, 5), status);
  EXPECT_EQ(takeCode(), kBadDataSize);
  EXPECT_EQ(value(sectionAddress(kSecondCalibrationSection), 16), header);
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(Facade, AWordFieldIsMarkedUnfinishedBeforeItIsWritten) {
  eeprom().writeWordFieldById(kFirstWordField, pattern(10, 1), status);
  EXPECT_THAT(flash().operations, IsEmpty());
  eeprom().eraseAndWriteWordFieldById(kFirstWordField, tImage{1, 2, 3, 4}, status);
  EXPECT_THAT(flash().contents(kWordBlockB + 2, 10), ElementsAre(0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_THAT(flash().contents(kWordBlockA + 2, 10), ElementsAre(1, 2, 3, 4, 0, 0, 0, 0, 0, 0));

  eeprom().eraseAndWriteWordFieldById(kFirstWordField, pattern(12, 1), status);
  EXPECT_EQ(takeCode(), kBadDataSize);
}

TEST_F(Facade, AnOddLengthTouchesOnlyTheCallersBytes) {
  tImage buffer = {1, 2, 3, 9, 9, 9};
  eeprom().writeWordFieldById(kThirdWordField, pattern(10, 1), status);
  eeprom().writeWordFieldById(kThirdWordField, std::span(buffer).first(3), status);
  eeprom().readWordFieldById(kThirdWordField, std::span(buffer).first(5), status);
  EXPECT_THAT(buffer, ElementsAre(1, 2, 3, 0, 0, 9));
}

TEST_F(Facade, CopySectionKeepsTheSelectionEvenWhenItFails) {
  eeprom().writeBytes(sectionAddress(), pattern(1204, 1), status);
  eeprom().selectSection(77, status);
  eeprom().setIdleMode(status);
  eeprom().copySection(status);
  EXPECT_EQ(takeCode(), kBadState);
  EXPECT_EQ(eeprom().getSelectedSection(status), 77);

  eeprom().setWriteMode(status);
  eeprom().copySection(status);
  EXPECT_EQ(eeprom().getSelectedSection(status), 77);
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(section(kSecondCalibrationSection), pattern(1204, 1));
}

}  // namespace
}  // namespace nQelPellam100
