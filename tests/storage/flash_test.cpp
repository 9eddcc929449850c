#include "registers/mapped_register_bus.h"
#include "regmaps/modules/common/flash_control.h"
#include "regmaps/modules/interfaces/flash_control.h"
#include "storage/flash/resampling_flash.h"
#include "tests/storage/storage_fixture.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kInImage = 0x80000000;  // bit 31: an address in the cached image, not in the flash

using tOperation = model::tSPIFlash::tOperation;

constexpr u32 kControlRegister = 0x20010;
constexpr u32 kWindow = 0x5000;

struct tFlashControl {
  explicit tFlashControl(const tBridgeWindow& bar) : bus(bar.base(), bar.size(), 0, status) {}

  tStatus2 status;
  tMappedRegisterBus bus;
  tFlashControlRegMap map{bus, kControlRegister, status};
  tFlashControlRegMapInterface registers{map, status};
};

class Flash : public tPlatformFixture, public tMemoryRig {
 protected:
  explicit Flash(const tStorageCase& which = kBrisa) : tMemoryRig(which) {
    board.add<model::tFlashControl>(kControlRegister);
    reopen();
  }

  // In write mode.
  void reopen() {
    ASSERT_EQ(open(), kSuccess);
    memory->attachFlashControlAndSensor(&control.registers, nullptr);
    eeprom().setWriteMode(status);
  }

  u32 wordBlock() { return map().locateWordField(kFirstWordField, status).address; }

  std::vector<tOperation> takeErases() {
    auto operations = std::exchange(flash().operations, {});
    std::erase_if(operations, [](const tOperation& operation) { return operation.opcode == 0x02; });
    return operations;
  }

  void cutPowerAtEveryCommand() {
    const tImage before = pattern(30, 1), after = pattern(30, 2), calibration = section();
    flash().store(kWordBlockA, model::flashCopy(before, 5));
    flash().store(kWordBlockB, model::flashCopy(pattern(30, 3), 4));
    const tImage original = flash().contents(0, 0x10000);

    u32 cuts = 0;
    for (bool finished = false; !finished; ++cuts) {
      SCOPED_TRACE(cuts);
      flash().replaceContents(original);
      reopen();
      eeprom().writeValue(wordBlock(), after, status);
      flash().cutPowerAfter(cuts);
      eeprom().commit(status);
      const bool committed = takeCode() == kSuccess;
      finished = flash().hasPower();
      flash().restorePower();

      reopen();
      const tImage found = value(wordBlock(), 30);
      ASSERT_TRUE(found == after || (found == before && !committed));
      ASSERT_TRUE(committed || !finished);
      ASSERT_EQ(section(), calibration);
      for (const tOperation& operation : std::exchange(flash().operations, {})) {
        ASSERT_EQ(operation.address & ~0xFFF, kWordBlockB);
      }
    }
    EXPECT_GT(cuts, 100);
  }

  tFlashControl control{bridge};
};

TEST_F(Flash, APowerCutLeavesTheOldDataOrTheNew) { cutPowerAtEveryCommand(); }

TEST_F(Flash, ThePortIsSetUpOnceAndACommandOnlyWhenItChanges) {
  EXPECT_THAT(board.get<model::tConfigPorts>().portRegisters[0],
              ElementsAre(0x14044410, 0x08188008, 0x08008008, 0x00030001));

  board.setRecording(true);
  bytes(0x1FFE, 3);
  EXPECT_THAT(board.writes(), ElementsAre(W32(0xE0, 0x1000), W32(0xE0, 0x2000)));

  board.clearRecord();
  eeprom().setIdleMode(status);
  EXPECT_THAT(board.writes(), ElementsAre(W32(0x58C, 0x30050), W32(0x588, 0x8008), W8(kWindow, 0),  //
                                          W32(0x58C, 0x30001), W32(0x588, 0x08008008), W8(kWindow, 0x1C)));
}

TEST_F(Flash, OnlyWriteModeLiftsTheProtection) {
  eeprom().setReadMode(status);
  EXPECT_FALSE(flash().isProtected());
  eeprom().setIdleMode(status);
  EXPECT_TRUE(flash().isProtected());
  for (const u32 address : {sectionAddress(), 0x20000u}) {
    eeprom().writeBytes(address, pattern(4, 1), status);
    EXPECT_EQ(takeCode(), kBadState);
  }
  // Leaving read mode sends nothing: the blocks are protected already.
  eeprom().setReadMode(status);
  board.setRecording(true);
  eeprom().setIdleMode(status);
  EXPECT_THAT(board.accesses(), IsEmpty());
  eeprom().setWriteMode(status);
  memory.reset();
  EXPECT_TRUE(flash().isProtected());
}

TEST_F(Flash, CopiesTakeTurns) {
  flash().store(kWordBlockA, model::flashCopy(pattern(30, 1), 7));
  flash().store(kWordBlockB, model::flashCopy(pattern(30, 2), 7));
  reopen();
  EXPECT_EQ(value(wordBlock(), 30), pattern(30, 2));

  eeprom().writeBytes(wordBlock(), pattern(30, 2), status);
  EXPECT_THAT(flash().operations, IsEmpty());
  eeprom().writeBytes(wordBlock(), pattern(30, 3), status);
  EXPECT_EQ(flash().contents(kWordBlockA, 38), model::flashCopy(pattern(30, 3), 8));

  // A warning about some other region must not make the new copy look older than its twin.
  setTStatus2(status, kOnlyCopyInvalidWarning);
  eeprom().writeBytes(wordBlock(), pattern(30, 4), status);
  EXPECT_EQ(flash().contents(kWordBlockB, 38), model::flashCopy(pattern(30, 4), 9));
}

TEST_F(Flash, ACorruptCopyFallsBackToTheOther) {
  flash().store(kCalibrationA, model::flashCopy(pattern(184, 1), 9));
  flash().store(kCalibrationB, model::flashCopy(pattern(184, 2), 3));
  flash().store(kCalibrationA + 50, {0});
  reopen();
  EXPECT_EQ(section(), pattern(184, 2));
  eeprom().writeBytes(sectionAddress(), pattern(184, 3), status);
  EXPECT_EQ(flash().contents(kCalibrationA, 192), model::flashCopy(pattern(184, 3), 4));

  flash().store(kCalibrationA + 50, {0});
  flash().store(kCalibrationB + 50, {0});
  eeprom().writeBytes(sectionAddress(), pattern(184, 4), status);
  EXPECT_EQ(takeCode(), kStorageCorrupt);
  EXPECT_EQ(open(), kStorageCorrupt);
}

TEST_F(Flash, AChangeStaysPendingUntilItsCRCIsWritten) {
  flash().deadByte = kWordBlockB + 36;
  eeprom().writeBytes(wordBlock(), pattern(30, 1), status);
  EXPECT_EQ(takeCode(), kStorageCorrupt);
  flash().deadByte.reset();
  eeprom().commit(status);
  reopen();
  EXPECT_EQ(value(wordBlock(), 30), pattern(30, 1));
}

TEST_F(Flash, PendingChangesAreDroppedFromTheRightCopy) {
  flash().store(kCalibrationA, model::flashCopy(pattern(184, 1), 1));
  flash().store(kWordBlockA, model::flashCopy(pattern(30, 2), 1));
  reopen();
  const u32 start = sectionAddress(), span = wordBlock() + 30 - start;
  const tImage stored = value(start, span);
  const std::function<void()> ways[] = {[&] { eeprom().refresh(status); }, [&] { eeprom().reload(status); },
                                        [&] { EXPECT_EQ(bytes(start, span), stored); }};
  for (const auto& drop : ways) {
    eeprom().writeValue(start, pattern(184, 9), status);
    eeprom().writeValue(wordBlock(), pattern(30, 9), status);
    drop();
    EXPECT_EQ(value(start, span), stored);
    eeprom().commit(status);
    EXPECT_THAT(flash().operations, IsEmpty());
  }

  flash().store(kCalibrationB, model::flashCopy(pattern(184, 5), 2));
  eeprom().refresh(status);
  EXPECT_EQ(section(), pattern(184, 1));
  eeprom().reload(status);
  EXPECT_EQ(value(start & ~kInImage, 184), pattern(184, 5));
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(Flash, APlainWriteKeepsTheRestOfItsSectors) {
  flash().store(0x20FF0, pattern(32, 1));
  // An empty write touches nothing, wherever it is aimed.
  for (const u32 address : {0u, 0x7FFFFFFFu}) eeprom().writeBytes(address, {}, status);
  EXPECT_EQ(takeCode(), kSuccess);
  eeprom().eraseRange(0, 0x20000, status);
  eeprom().writeBytes(0x20FFB, pattern(10, 2), status);
  tImage expected = pattern(32, 1);
  model::place(expected, 11, pattern(10, 2));
  EXPECT_EQ(bytes(0x20FF0, 32), expected);
  EXPECT_THAT(takeErases(), ElementsAre(tOperation{0x20, 0x20000, 0x1000}, tOperation{0x20, 0x21000, 0x1000}));
}

TEST_F(Flash, NothingReachesBeyondTheFlashOrTheImage) {
  for (const u32 address : {0x3FFFFFu, 0x7FFFFFFFu, kInImage + 245, 0xFFFFFFFFu}) {
    tImage two(2);
    for (const auto read : {&tEEPROM::readBytes, &tEEPROM::readValue}) {
      (eeprom().*read)(address, two, status);
      EXPECT_EQ(takeCode(), kStorageFault) << address;
    }
    for (const auto write : {&tEEPROM::writeBytes, &tEEPROM::writeValue}) {
      (eeprom().*write)(address, two, status);
      EXPECT_EQ(takeCode(), kStorageFault) << address;
    }
  }
  EXPECT_THAT(flash().operations, IsEmpty());
}

TEST_F(Flash, WaitsForABusyPartButNotForEver) {
  flash().busyReads = 20;
  eeprom().writeBytes(0x20000, pattern(2, 1), status);
  EXPECT_EQ(takeCode(), kSuccess);
  flash().stuckBusy = true;
  EXPECT_THAT(timeOf([&] { eeprom().writeBytes(0x20000, pattern(2, 1), status); }), Lasts(450ms));
  EXPECT_EQ(takeCode(), kHardwareTimeout);
}

// One blank single-copy region, which the real strategies would leave out.
struct tOneRegion final : iCachingStrategy {
  explicit tOneRegion(tRegionID id) : id(id) {}
  u32 imageSize(const tDeviceCaps&, tStatus2&) const override { return 10; }
  void layoutRegions(tRegionList& regions, const tKRX9EEPROMDeviceSpecificNode&, tBaseKRX9FlashEEPROM&,
                     const tDeviceCaps&, tStatus2& status) override {
    regions.append({.size = 4, .firstCopy = 0x7000}, status, tOrigin::here());
  }
  void resetRegions(tRegionList& regions, tStatus2&) override { regions.clear(); }
  u32 regionIndex(tRegionID asked, tStatus2&) const override { return asked == id ? 0 : kNoRegion; }

  tRegionID id;
};

TEST_F(Flash, AnInvalidOnlyCopyIsAWarningAndTheNextCommitMendsIt) {
  memory.reset();
  for (const auto& [id, warning] : {std::pair{tRegionID::kSingleCopy, kOnlyCopyInvalidWarning},
                                    std::pair{tRegionID::kSeparatelyReported, kNoValidCopyWarning}}) {
    flash().store(0x7000, pattern(12, 1));
    tOneRegion strategy(id);
    tSST25SeriesFlashEEPROM part(&*ports, caps, false, strategy, status);
    part.initialize(status);
    part.setWriteMode(status);
    // The length word that the load put right is no change of the data.
    flash().operations.clear();
    part.commit(status);
    EXPECT_THAT(flash().operations, IsEmpty());
    part.writeBytes(kInImage + 2, pattern(4, 2), kStoredOrder, status);
    EXPECT_EQ(takeCode(), warning);
    EXPECT_EQ(flash().contents(0x7000, 12), model::flashCopy(pattern(4, 2), 0));
  }
}

TEST_F(Flash, AValidOnlyCopyCountsOn) {
  memory.reset();
  for (const auto& [counter, next] : {std::pair{5u, 6u}, std::pair{0xFFFFFFFFu, 0u}}) {
    flash().store(0x7000, model::flashCopy(pattern(4, 1), counter));
    tOneRegion strategy(tRegionID::kSingleCopy);
    tSST25SeriesFlashEEPROM part(&*ports, caps, false, strategy, status);
    part.initialize(status);
    part.setWriteMode(status);
    part.writeBytes(kInImage + 2, pattern(4, 2), kStoredOrder, status);
    EXPECT_EQ(takeCode(), kSuccess);
    EXPECT_EQ(flash().contents(0x7000, 12), model::flashCopy(pattern(4, 2), next)) << counter;
  }
}

class PagedFlash : public Flash {
 protected:
  PagedFlash() : Flash(kFalun) {}
};

TEST_F(PagedFlash, APowerCutLeavesTheOldDataOrTheNew) {
  // Small sections make the many rebuilds quick.
  for (const u32 copy : {0x8000, 0x9000, 0xA000, 0xB000}) flash().store(copy, model::flashCopy(pattern(16, 1), 0));
  reopen();
  cutPowerAtEveryCommand();
}

TEST_F(PagedFlash, ProgramsWholePagesOnceItHasTheFlashControl) {
  eeprom().writeBytes(sectionAddress(), pattern(550, 1), status);
  EXPECT_THAT(flash().operations, ElementsAre(tOperation{0x20, 0xB000, 0x1000}, tOperation{0x02, 0xB000, 256},
                                              tOperation{0x02, 0xB100, 256}, tOperation{0x02, 0xB200, 44},
                                              tOperation{0x02, 0xB22C, 1}, tOperation{0x02, 0xB22D, 1}));
  EXPECT_EQ(flash().contents(kCalibrationB, 558), model::flashCopy(pattern(550, 1), 2));
}

TEST_F(PagedFlash, APageIsOneCommandWhoseFurtherBytesGoToTheWindowStart) {
  // A section of 260 bytes makes a copy of 266 to program: a whole page, then 10 bytes at 0x100 into the sector.
  for (const u32 copy : {kCalibrationA, kCalibrationB}) flash().store(copy, model::flashCopy(pattern(260, 1), 0));
  reopen();
  board.setRecording(true);
  eeprom().writeBytes(sectionAddress(), pattern(260, 2), status);
  ASSERT_EQ(takeCode(), kSuccess);

  // Write enable, then the FPGA holds the flash selected over the program command and the bytes that follow it.
  const tImage copy = model::flashCopy(pattern(260, 2), 1);
  std::vector<tAccessMatcher> page = {W8(kWindow + 0x100, 0), W32(kControlRegister, 1),       W32(0x58C, 0x00050002),
                                      W32(0x588, 0x08188008), W8(kWindow + 0x100, copy[256]), W32(0x588, 0x08008000)};
  for (u32 i = 257; i < 266; ++i) page.push_back(W8(kWindow, copy[i]));
  page.push_back(W32(kControlRegister, 0));
  const model::tAccesses writes = board.writes();
  const auto start = std::ranges::find(writes, model::tAccess{model::tDirection::kWrite, 8, kWindow + 0x100, 0});
  EXPECT_THAT(model::tAccesses(start, start + std::min(std::ssize(page), writes.end() - start)),
              testing::ElementsAreArray(page));
}

// A page command cannot leave its sector.
TEST_F(PagedFlash, ACopyThatCrossesASectorIsNotProgrammed) {
  auto contents = kFalun.contents();
  contents.keys[model::kWordBlockKey] = 0x30FF0;
  contents.keys[model::kWordBlockKey + 1] = 0x40FF0;
  flash().replaceContents(contents.build());
  reopen();
  const tImage before = flash().contents(0x30FF0, 38);
  eeprom().writeBytes(wordBlock(), pattern(30, 1), status);
  EXPECT_EQ(takeCode(), kBadState);
  EXPECT_EQ(std::ranges::count(flash().operations, 0x02, &tOperation::opcode), 0);

  reopen();
  EXPECT_EQ(flash().contents(0x30FF0, 38), before);
  EXPECT_EQ(value(wordBlock(), 30), tImage(30));
}

TEST_F(PagedFlash, EraseRangeErasesWholeBlocksInsideTheFlash) {
  const struct {
    u32 address, length;
    std::vector<u32> blocks;
    i32 code = kSuccess;
  } cases[] = {
      {0x11000, 0x2F000, {0x20000, 0x30000}}, {0x50800, 0x20000, {0x50000, 0x60000}},
      {0x60000, 0x20000, {0x70000}},          {0x80000, 0xFFFF, {}},
      {0x3F0000, 0x20000, {}, kStorageFault}, {0xFFFF0000, 0x20000, {}, kStorageFault},
      {0x3F0000, 0x1FFFF, {0x3F0000}},
  };
  for (const auto& test : cases) {
    eeprom().eraseRange(test.address, test.length, status);
    std::vector<tOperation> expected;
    for (const u32 block : test.blocks) expected.push_back({0xD8, block, 0x10000});
    EXPECT_EQ(takeErases(), expected) << test.address;
    EXPECT_EQ(takeCode(), test.code);
  }
  eeprom().setIdleMode(status);
  eeprom().eraseRange(0x90000, 0x10000, status);
  EXPECT_EQ(takeCode(), kBadState);
}

TEST_F(PagedFlash, ASectorIsErasedAgainOnlyAfterItWasProgrammed) {
  // Before it has the flash control, the part is programmed byte by byte, and the account is the same.
  for (const bool paged : {true, false}) {
    SCOPED_TRACE(paged);
    ASSERT_EQ(open(), kSuccess);
    if (paged) memory->attachFlashControlAndSensor(&control.registers, nullptr);
    eeprom().setWriteMode(status);
    eeprom().eraseRange(0x20000, 0x10000, status);
    takeErases();
    for (const u32 sector : {0x21000, 0x20000, 0x22000}) eeprom().writeBytes(sector, pattern(10, 1), status);
    EXPECT_THAT(takeErases(), IsEmpty());
    eeprom().writeBytes(0x21000, pattern(10, 2), status);
    EXPECT_EQ(bytes(0x21000, 10), pattern(10, 2));
    eeprom().eraseRange(0x20000, 0x10000, status);
    EXPECT_THAT(takeErases(), ElementsAre(tOperation{0x20, 0x21000, 0x1000}, tOperation{0xD8, 0x20000, 0x10000}));
    EXPECT_EQ(takeCode(), kSuccess);
  }
}

TEST_F(PagedFlash, AnEraseThatFailedIsTriedAgainBeforeTheSectorIsProgrammed) {
  flash().store(0x21000, pattern(10, 1));
  // After a drop of its supply the part is protected again, and here it stays busy: the erase is refused and times out.
  flash().restorePower();
  flash().stuckBusy = true;
  eeprom().writeBytes(0x21000, pattern(10, 2), status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  EXPECT_THAT(takeErases(), IsEmpty());

  flash().stuckBusy = false;
  eeprom().setIdleMode(status);
  eeprom().setWriteMode(status);
  eeprom().writeBytes(0x21000, pattern(10, 2), status);
  EXPECT_THAT(takeErases(), ElementsAre(tOperation{0x20, 0x21000, 0x1000}));
  EXPECT_EQ(bytes(0x21000, 10), pattern(10, 2));
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(PagedFlash, EveryHandshakeGivesUpAfterASecond) {
  const auto commit = [&] { eeprom().commit(status); };
  eeprom().writeValue(wordBlock(), pattern(30, 1), status);
  for (const u64 stuck : {1, 0}) {
    board.stick(kControlRegister, 1, stuck);
    EXPECT_THAT(timeOf(commit), Lasts(1s));
    EXPECT_EQ(takeCode(), kHandshakeTimeout);
    flash().restorePower();  // ends the command that was cut short
  }
  board.unstick(kControlRegister);
  flash().stuckBusy = true;
  EXPECT_THAT(timeOf(commit), Lasts(1s));
  EXPECT_EQ(takeCode(), kHardwareTimeout);
}

}  // namespace
}  // namespace nQelPellam100
