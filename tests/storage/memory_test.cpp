/*
 * Checks the memory as a whole, from the modelled store up to the field and section calls. One
 * suite runs for each storage case and covers persistence, a blank store, range erasure and
 * simulation; the other tests pick the models that show a particular rule, such as which copy of a
 * region counts or who claims a sensor's port. A typical test alters the store or its description,
 * opens the rig, and compares codes and stored bytes. Codes are taken between steps, so that one
 * step's error isn't blamed on the next.
 */
#include "model/serial/tmp101.h"
#include "storage/board/tmp101.h"
#include "storage/flash/spi_flash.h"
#include "tests/storage/storage_fixture.h"

namespace nQelPellam100 {
namespace {

class EveryMemory : public tPlatformFixture, public testing::WithParamInterface<tStorageCase> {
 protected:
  tMemoryRig rig{GetParam()};
  // Refers to the rig's own status, so errors from calls made with it are what rig.takeCode()
  // answers. It must stay declared after the rig.
  tStatus2& status = rig.status;
};

// The model's digits become the last part of each test's name, so two cases in the list can't
// share a model.
INSTANTIATE_TEST_SUITE_P(Storage, EveryMemory, testing::ValuesIn(kStorageCases),
                         [](const auto& info) { return std::string(info.param.model); });

TEST_P(EveryMemory, WhatIsCommittedSurvivesARebuild) {
  ASSERT_EQ(rig.open(), kSuccess);
  // The size comes from the store's own data, so the pattern covers the whole calibration section.
  const tImage calibration = pattern(GetParam().contents().data.at(model::kCalibrationKey).size(), 1);
  rig.eeprom().setWriteMode(status);
  rig.eeprom().writeValue(rig.sectionAddress(), calibration, status);
  rig.eeprom().writeWordFieldById(kThirdWordField, pattern(10, 2), status);
  rig.eeprom().commit(status);
  // Written after the commit and never committed itself: the rebuilt memory must show the first
  // pattern, not these eight bytes.
  rig.eeprom().writeValue(rig.sectionAddress(), pattern(8, 3), status);
  ASSERT_EQ(rig.takeCode(), kSuccess);

  ASSERT_EQ(rig.open(), kSuccess);
  EXPECT_EQ(rig.section(), calibration);
  tImage words(10);
  rig.eeprom().readWordFieldBytesById(kThirdWordField, words, status);
  EXPECT_EQ(words, pattern(10, 2));
  EXPECT_EQ(rig.takeCode(), kSuccess);
}

TEST_P(EveryMemory, ABlankStoreFailsAndLeavesNothingToWriteTo) {
  // The Quarro layout keeps its data in the serial EEPROM, the other layouts in the SPI flash, so
  // each is blanked in its own part.
  if (rig.layout == tMemoryLayout::kQuarro) {
    std::ranges::fill(rig.chip().bytes, model::kErased);
  } else {
    rig.flash().replaceContents({});
  }
  EXPECT_EQ(rig.open(), rig.layout == tMemoryLayout::kQuarro ? kBadOffset : kStorageFault);

  // The memory object exists even though its build failed, so these calls are legal; they must be
  // refused with a code. open() took the build's own error, so kBadState comes from here.
  rig.eeprom().setWriteMode(status);
  rig.eeprom().eraseAndWriteWordFieldById(kSecondWordField, pattern(10, 1), status);
  EXPECT_EQ(rig.takeCode(), kBadState);
  rig.eeprom().writeFieldBytesById(kThirdHeaderField, pattern(4, 1), status);
  EXPECT_EQ(rig.takeCode(), kBadState);
}

TEST_P(EveryMemory, OnlyThePagedFlashErasesARange) {
  ASSERT_EQ(rig.open(), kSuccess);
  constexpr u32 kBlock = 0x10000;
  constexpr u32 start = 0;  // the description tree
  const bool isQuarro = rig.layout == tMemoryLayout::kQuarro;
  // Answers a copy of the part's present bytes, so the snapshot below stays as it was when the
  // erase runs.
  const auto stored = [&] { return isQuarro ? rig.chip().bytes : rig.flash().contents(start, kBlock); };
  const tImage before = stored();
  // If the block were blank already, an erase and no erase would look the same.
  ASSERT_NE(std::ranges::count(before, model::kErased), std::ssize(before));

  rig.eeprom().setWriteMode(status);
  rig.eeprom().eraseRange(start, kBlock, status);
  // Success is the answer for all layouts, including those whose bytes stay as they were; the code
  // alone doesn't tell whether something was erased.
  EXPECT_EQ(rig.takeCode(), kSuccess);
  if (rig.layout == tMemoryLayout::kResampling) {
    EXPECT_THAT(stored(), testing::Each(model::kErased));
  } else {
    EXPECT_EQ(stored(), before);
  }
}

TEST_P(EveryMemory, SimulatedItReadsZerosAndTouchesNothing) {
  // Recording starts before the build, so register accesses made by the constructor count too.
  rig.board.setRecording(true);
  ASSERT_EQ(rig.open(true), kSuccess);
  // Written as 0xEE and expected back as zeros, which shows that the simulated memory doesn't keep
  // what it is given.
  tImage field(8, 0xEE);
  rig.eeprom().setWriteMode(status);
  rig.eeprom().writeFieldById(kFirstHeaderField, field, status);
  rig.eeprom().writeFieldBytesById(kFirstHeaderField, field, status);
  rig.eeprom().commit(status);
  rig.eeprom().copySection(status);
  rig.eeprom().eraseRange(0, 0x20000, status);
  rig.eeprom().reload(status);
  rig.eeprom().readFieldById(kFirstHeaderField, field, status);
  EXPECT_EQ(field, tImage(8));
  // Far beyond the size of a real part, yet simulated it gives zeros and no error.
  EXPECT_EQ(rig.bytes(0x7FFFFFF0, 4), tImage(4));
  EXPECT_EQ(rig.memory->getMinimumFPGAVersion(status), 0);
  // Several layouts have no sensor here, so null is a normal answer.
  if (auto* sensor = rig.memory->getTemperatureSensor()) {
    u32 values[] = {0xDEAD, 0xBEEF};
    EXPECT_EQ(sensor->readTemperatures(values, 2, 0, status), 2);
    EXPECT_THAT(values, ElementsAre(0, 0));
  }
  EXPECT_EQ(rig.takeCode(), kSuccess);
  // Destroyed before the check, so that accesses made during teardown would be seen as well.
  rig.memory.reset();
  EXPECT_THAT(rig.board.accesses(), IsEmpty());
}

class Memory : public tPlatformFixture {};

TEST_F(Memory, AnyAllocationMayFail) {
  for (const tStorageCase& which : {kIlvar, kFalun, kPradis, kQuarro}) {
    tMemoryRig rig(which);
    // The rig is built outside the scenario, so the allocations under test are those of the
    // memory. Its build must end in success or one of the two out-of-memory codes, and the memory
    // is then destroyed, whole or half built.
    const auto scenario = [&] {
      const i32 code = rig.open();
      rig.memory.reset();
      EXPECT_THAT(code, testing::AnyOf(kSuccess, kMemoryFull, kOutOfMemory)) << which.model;
      return code == kSuccess;
    };
    EXPECT_GT(failEachAllocation(scenario), 5);
  }
}

TEST_F(Memory, RegionsLieBackToBackInTheImage) {
  const auto startsOf = [](const tStorageCase& which, u32 imageSize) {
    tMemoryRig rig(which);
    EXPECT_EQ(rig.open(), kSuccess);
    EXPECT_EQ(rig.memory->getFlash()->getImageSize(), imageSize);
    std::vector<u32> starts;
    for (const tCachedRegion& region : rig.memory->getFlash()->getRegions()) starts.push_back(region.imageStart);
    return starts;
  };
  // A start is the sum of the sizes before it. Here the regions take 190, 36 and 20 bytes, which
  // gives starts 0, 190 and 226 and an image of 246.
  EXPECT_THAT(startsOf(kBrisa, 246), ElementsAre(0, 190, 226));
  EXPECT_THAT(startsOf(kIlvar, 340), ElementsAre(0, 150, 186, 206));
  // Sizes 556, 36, 20 and 556: the last region starts at 612 and ends at 1168.
  EXPECT_THAT(startsOf(kFalun, 1168), ElementsAre(0, 556, 592, 612));
  // The total is 1984 + 478 + 14 = 2476. The first two regions take 1210 bytes each, followed by
  // 36 and 20.
  EXPECT_THAT(startsOf(kDunmar, 248 * 8 + 478 + 14), ElementsAre(0, 1210, 2420, 2456));

  tMemoryRig rig(kFalun);
  ASSERT_EQ(rig.open(true), kSuccess);
  // The same model simulated, where the store isn't touched: the image is 29 bytes instead of
  // 1168.
  EXPECT_EQ(rig.memory->getFlash()->getImageSize(), 29);
}

TEST_F(Memory, TheCurrentCopyGivesARegionItsSize) {
  tMemoryRig rig(k8535);
  // A copy without a counter is blank.
  const auto sizeWith = [&](std::optional<u32> counterA, std::optional<u32> counterB) {
    const tImage blank = {0xFF, 0xFF};
    // Copy A holds 100 bytes and copy B 200, so the section's size tells which copy was chosen.
    rig.flash().store(kCalibrationA, counterA ? model::flashCopy(pattern(100, 1), *counterA) : blank);
    rig.flash().store(kCalibrationB, counterB ? model::flashCopy(pattern(200, 2), *counterB) : blank);
    EXPECT_EQ(rig.open(), kSuccess);
    return rig.section().size();
  };
  // Counters compare as unsigned numbers: 0x80000000 beats 7, though as a signed value it would be
  // negative. On a tie, as in the next line, copy B is taken.
  EXPECT_EQ(sizeWith(0x80000000, 7), 100);
  EXPECT_EQ(sizeWith(7, 7), 200);
  EXPECT_EQ(sizeWith(3, {}), 100);
  EXPECT_EQ(sizeWith({}, 3), 200);

  // With both copies blank there is no size to take, and the build fails.
  rig.flash().store(kCalibrationA, {0xFF, 0xFF});
  rig.flash().store(kCalibrationB, {0xFF, 0xFF});
  EXPECT_EQ(rig.open(), kStorageFault);
}

TEST_F(Memory, ALengthWordThatLeavesTheFlashOnlyCostsItsCopy) {
  auto contents = kCorvo.contents();
  const u32 lastSector = contents.storeSize - 0x1000;
  // Moves one of the section's two copies into the flash's last 0x1000 bytes.
  contents.keys[model::kCustomInformationKey] = lastSector;
  tMemoryRig rig(kCorvo, contents);
  // A length of 0x2000 from here would run 0x1000 bytes past the end of the flash. That copy is
  // passed over, and the 14 bytes found below come from the other one.
  rig.flash().store(lastSector, {0x00, 0x20});
  ASSERT_EQ(rig.open(), kSuccess);
  EXPECT_EQ(rig.eeprom().getAreaSize(kCustomInformationArea, rig.status), 14);
}

// A part wraps round past its end, onto the description: a copy that would reach that far is no copy, and never
// written.
TEST_F(Memory, ACopyTooNearTheEndIsNoneAndIsNeverWritten) {
  auto contents = kCorvo.contents();
  // Sixteen bytes from the end there is no room for 30 bytes of data, let alone for what a copy
  // stores around them. The read below still succeeds, from the other copy.
  contents.keys[model::kWordBlockKey] = contents.storeSize - 16;
  contents.data[model::kWordBlockKey] = pattern(30, 5);
  tMemoryRig rig(kCorvo, contents);
  ASSERT_EQ(rig.open(), kSuccess);
  const u32 words = rig.map().locateWordField(kFirstWordField, rig.status).address;
  EXPECT_EQ(rig.value(words, 30), pattern(30, 5));

  const u32 lastSector = contents.storeSize - 0x1000;
  // Snapshots of both places that a wrapping write could spoil: the start of the flash, where the
  // description lies, and the last sector.
  const model::tImage description = rig.flash().contents(0, 0x100), last = rig.flash().contents(lastSector, 0x1000);
  rig.eeprom().setWriteMode(rig.status);
  rig.eeprom().writeBytes(words, pattern(30, 6), rig.status);
  EXPECT_EQ(rig.takeCode(), kStorageFault);
  EXPECT_EQ(rig.flash().contents(0, 0x100), description);
  EXPECT_EQ(rig.flash().contents(lastSector, 0x1000), last);
}

TEST_F(Memory, OnlySomeModelsGetADefaultCustomSection) {
  const auto without = [](const tStorageCase& which) {
    auto contents = which.contents();
    contents.keys.erase(model::kCustomInformationKey);
    // The key and its successor locate the two copies; with both gone the section is missing
    // altogether.
    contents.keys.erase(model::kCustomInformationKey + 1);
    return contents;
  };
  // The fourteen bytes of a default section as a flash copy with counter 1, which makes 22 bytes
  // in the flash.
  const tImage expected = model::flashCopy({0x41, 0x55, 2, 0, 1, 0, 0x56, 0x53, 4, 0, 0, 0xC0, 0, 1}, 1);
  // Same layout and family as the 8546 under another model name.
  constexpr tStorageCase k8548{"8548", tMemoryLayout::kGorsk, model::tStoreFamily::kGorsk};
  for (const tStorageCase& which : {kBrisa, kGorsk, k8548, kDunmar}) {
    tMemoryRig rig(which, without(which));
    EXPECT_EQ(rig.open(), kSuccess) << which.model;
    EXPECT_EQ(rig.flash().contents(kCustomA, 22), expected);
    EXPECT_EQ(rig.flash().contents(kCustomB, 22), expected);
    EXPECT_TRUE(rig.flash().isProtected());
  }
  tMemoryRig rig(kCorvo, without(kCorvo));
  EXPECT_EQ(rig.open(), kBadState);
  // A model without a default must fail before it starts to erase or program.
  EXPECT_THAT(rig.flash().operations, IsEmpty());
}

TEST_F(Memory, ADefaultCustomSectionThatFailsToProgramLeavesTheFlashProtected) {
  auto contents = kBrisa.contents();
  contents.keys.erase(model::kCustomInformationKey);
  contents.keys.erase(model::kCustomInformationKey + 1);
  tMemoryRig rig(kBrisa, contents);
  // A byte inside the first copy refuses to program, so the write fails after the flash has been
  // unprotected; the failing path must protect it again.
  rig.flash().deadByte = kCustomA + 4;
  EXPECT_EQ(rig.open(), kStorageCorrupt);
  EXPECT_TRUE(rig.flash().isProtected());
}

TEST_F(Memory, TheDescriptionGivesTheMinimumVersionAndTheLayoutWord) {
  auto contents = k8535.contents();
  contents.keys[model::kMinimumFPGAVersionKey] = 0x12345678;
  contents.layoutWord = 0xCAFEF00D;
  tMemoryRig rig(k8535, contents);
  ASSERT_EQ(rig.open(), kSuccess);
  EXPECT_EQ(rig.memory->getMinimumFPGAVersion(rig.status), 0x12345678);
  EXPECT_EQ(rig.map().getLayoutWord(rig.status), 0xCAFEF00D);

  contents.keys.erase(model::kMinimumFPGAVersionKey);
  contents.keys.erase(model::kLayoutWordAddressKey);
  // The rig and its board stay; only the flash's bytes are replaced, and the next open() reads the
  // new description.
  rig.flash().replaceContents(contents.build());
  EXPECT_EQ(rig.open(), kNotSupported);
  // The failed build's code was taken by open(), so the code and line checked next come from this
  // query, which answers 0 beside its error.
  EXPECT_EQ(rig.memory->getMinimumFPGAVersion(rig.status), 0);
  EXPECT_EQ(rig.status.getLine(), 255);
  EXPECT_EQ(rig.takeCode(), kNotSupported);
}

TEST_F(Memory, AWindowThatWillNotOpenFailsAndFreesThePort) {
  for (const tStorageCase& which : {kBrisa, kQuarro}) {
    tMemoryRig rig(which);
    rig.board.get<model::tSPIWindow>().neverEnables = true;
    EXPECT_EQ(rig.open(), kBadState);
    rig.board.get<model::tSPIWindow>().neverEnables = false;
    // The port helper outlives both builds, so this one could not claim its port if the failed one
    // still held it.
    EXPECT_EQ(rig.open(), kSuccess);
  }
}

// The other families' sensors lie in the module's FPGA, and their drivers attach them later.
TEST_F(Memory, OnlyTheFamiliesWithATMP101ClaimItsPort) {
  // An empty port means that the memory offers no sensor and holds neither of the two ports tried
  // below.
  const struct {
    const tStorageCase& which;
    std::optional<u8> port;
  } kCases[] = {{kBrisa, 2},  {kCorvo, 2}, {kGorsk, 2},  {kIlvar, 1},   {k8535, {}},
                {kFalun, {}}, {k8676, {}}, {kDunmar, 2}, {kPradis, {}}, {kQuarro, {}}};
  for (const auto& [which, port] : kCases) {
    tMemoryRig rig(which);
    ASSERT_EQ(rig.open(), kSuccess) << which.model;
    EXPECT_EQ(rig.memory->getTemperatureSensor() != nullptr, port.has_value()) << which.model;
    for (const u8 i2cPort : {1, 2}) {
      tStatus2 release;  // refused for a port that nobody holds
      rig.ports->releasePort(i2cPort, release);
      // Releasing succeeds just for the port that is held. An empty optional equals no number, so
      // without a sensor both releases must be refused.
      EXPECT_EQ(release.isNotFatal(), port == i2cPort) << which.model << " port " << int{i2cPort};
    }
  }
}

TEST_F(Memory, TheTMP101ReadsTwelveSignedBits) {
  for (const tStorageCase& which : {kBrisa, kIlvar}) {
    tMemoryRig rig(which);
    ASSERT_EQ(rig.open(), kSuccess);
    auto& chip = rig.board.get<model::tTMP101>();
    auto& sensor = *rig.memory->getTemperatureSensor();
    chip.configuration = 0x04;
    // In sixteenths of a degree: the largest and smallest values of twelve signed bits, 0x191 for
    // 25.0625 degrees, and -1, which must arrive as 0xFFFFFFFF with its sign extended.
    for (const i16 temperature : {0x7FF, 0x191, -1, -0x800}) {
      chip.sixteenths = temperature;
      u32 values[2];
      EXPECT_EQ(sensor.readTemperatures(values, 2, 5, rig.status), 2);
      EXPECT_THAT(values, testing::Each(static_cast<u32>(temperature)));
    }
    // The driver sets the two resolution bits, 0x60 for twelve bits, and keeps the 0x04 that was
    // there before: 0x04 | 0x60 = 0x64.
    EXPECT_EQ(chip.configuration, 0x64);
    // A null buffer yields no values and an error instead of a write.
    EXPECT_EQ(sensor.readTemperatures(nullptr, 1, 0, rig.status), 0);
    EXPECT_EQ(rig.takeCode(), kBadState);
  }
}

TEST_F(Memory, ASimulatedTMP101AnswersZeroForEveryValue) {
  tStatus2 status;
  tTMP101TemperatureSensor sensor(nullptr, 2, /*simulated=*/true, status);
  // The fill proves that all three values are overwritten, not just the first.
  u32 values[3] = {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA};
  EXPECT_EQ(sensor.readTemperatures(values, 3, 0, status), 3u);
  EXPECT_THAT(values, testing::Each(0u));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Memory, TheCalibrationPWMIsWrittenWhenItChanges) {
  tMemoryRig rig(kPradis);
  ASSERT_EQ(rig.open(), kSuccess);
  rig.board.setRecording(true);
  // The first 0 is written although it may look like the initial value; after that a repeated
  // value causes no access. Four calls thus make two writes, 0 and 77.
  for (const u32 value : {0, 0, 77, 77}) rig.memory->getCalibrationPWM()->setValue(value, rig.status);
  EXPECT_THAT(rig.board.writes({.base = model::kControllerBase}), ElementsAre(W32(0x20, 0), W32(0x20, 77)));
  rig.memory->getCalibrationPWM()->setEnabled(1, rig.status);
  EXPECT_EQ(rig.takeCode(), kNotSupported);
}

}  // namespace
}  // namespace nQelPellam100
