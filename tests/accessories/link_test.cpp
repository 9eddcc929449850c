#include "tests/accessories/accessory_rig.h"
#include "tests/support/access_matchers.h"

namespace nQelVarnel100 {

namespace {

class Link : public tAccessoryFixture {
 protected:
  tImage cached(u32 address, u32 count) {
    tImage bytes(count);
    cache.read(bytes, address, status);
    return bytes;
  }
  /// The frames so far that start with one of the commands.
  std::vector<tImage> takeFrames(const tImage& commands) {
    std::vector<tImage> frames = std::exchange(port.frames, {});
    std::erase_if(frames, [&](const tImage& frame) { return std::ranges::count(commands, frame[0]) == 0; });
    return frames;
  }

  model::tAccessory& accessory = port.plug(tImage(1024, 0xEE));
  iAccCommunicator& communicator = manager->getCommunicator();
  tAccEEPROMPrimitive eeprom{communicator};
  tAccCachingEEPROMPrimitive& cache = manager->getCachingEEPROM();
};

TEST_F(Link, AFrameIsBracketedByMaskingAndSelecting) {
  hosted::settle();
  board.clearRecord();
  communicator.writeBytesNoAddress(0x06, {}, status);
  EXPECT_THAT(controllerWrites(),
              ElementsAre(W32(0x548, 0x10000), W32(0x548, 0), W16(0xFC, 0), W8(0x12, 0xA2), W8(0x10, 6), W8(0x12, 0xE2),
                          W8(0x12, 0xB2), W16(0xFC, 6), W32(0x548, 0x10000), W32(0x548, 0x10001)));
}

TEST_F(Link, RegistersAreAddressedHighByteFirst) {
  accessory.registers[0x21] = 7;
  accessory.registers[0x22] = 8;
  tImage bytes(2);
  communicator.readRegisters(0x21, bytes, status);
  EXPECT_THAT(bytes, ElementsAre(7, 8));
  communicator.writeRegisters(0x71234, bytes, status);
  EXPECT_THAT(port.frames, ElementsAre(tImage{0xA0, 0, 0x21, 0, 0}, tImage{0xA1, 0x12, 0x34, 7, 8}));
}

TEST_F(Link, AByteThatIsStuckOrLateTimesOutAndTheLinkIsLeftIdle) {
  for (const bool stuck : {true, false}) {
    port.stuckBusy = stuck;
    port.byteTime = 1s + 12us;
    communicator.writeRegisters(0, tImage(8), status);
    EXPECT_FALSE(communicator.readLineStatus(status));
    EXPECT_THAT(taken(), FailsAt(kHardwareTimeout, "tAccCommunicatorPrimitive", 420));
    EXPECT_FALSE(port.isSelected());
    EXPECT_EQ(board.writesTo(kLines + 0x18).back(), 0x10001u);
  }
  EXPECT_THAT(port.frames, ElementsAre(tImage{0xA1}));
}

TEST_F(Link, EEPROMWritesArePagedAndReadBack) {
  eeprom.setWriteProtect(false, status);
  port.frames.clear();
  eeprom.write(tImage(20, 9), 0x0E, status);
  EXPECT_EQ(status.getCode(), kSuccess);
  std::vector<std::pair<int, size_t>> shapes;
  for (const tImage& frame : takeFrames({2, 3, 6})) shapes.emplace_back(frame[0], frame.size());
  using tShape = std::pair<int, size_t>;
  EXPECT_THAT(shapes, ElementsAre(tShape{6, 1}, tShape{2, 5}, tShape{6, 1}, tShape{2, 19}, tShape{6, 1}, tShape{2, 5},
                                  tShape{3, 23}));
  EXPECT_EQ(std::ranges::count(accessory.eeprom.bytes, 9), 20);
}

TEST_F(Link, EEPROMFaults) {
  constexpr char kSource[] = "tAccEEPROMPrimitive";
  eeprom.write(tImage{1}, 0, status);
  EXPECT_THAT(taken(), FailsAt(kStorageCorrupt, kSource, 72));
  accessory.eeprom.stuckProtection = true;
  eeprom.setWriteProtect(false, status);
  EXPECT_THAT(taken(), FailsAt(kHardwareTimeout, kSource, 104));
  accessory.eeprom.writeCycle = 60ms;
  eeprom.setWriteProtect(true, status);
  EXPECT_THAT(taken(), FailsAt(kStorageWriteTimeout, kSource, 137));
}

// The EEPROM counts as protected only while both of its protection bits are set.
TEST_F(Link, WriteProtectionNeedsBothBits) {
  accessory.eeprom.stuckProtection = true;
  const struct {
    u8 bits;
    bool protect;
    i32 code;
  } cases[] = {
      {0x04, false, kSuccess},        {0x08, false, kSuccess}, {0x04, true, kHardwareTimeout},
      {0x08, true, kHardwareTimeout}, {0x0C, true, kSuccess},
  };
  for (const auto& [bits, protect, code] : cases) {
    SCOPED_TRACE(testing::Message() << int{bits} << (protect ? " protect" : " unprotect"));
    accessory.eeprom.protection = bits;
    eeprom.setWriteProtect(protect, status);
    EXPECT_EQ(takenCode(), code);
    EXPECT_EQ(eeprom.isWriteProtected(status), bits == 0x0C);
  }
}

TEST_F(Link, TheCacheLoadsEachRunOnce) {
  cached(2, 2);
  cached(0, 6);
  EXPECT_EQ(cached(0, 6), tImage(6, 0xEE));
  cache.commit(status);
  EXPECT_THAT(port.frames, ElementsAre(tImage{3, 0, 2, 0, 0}, tImage{3, 0, 0, 0, 0}, tImage{3, 0, 4, 0, 0}));
}

TEST_F(Link, DirtyBytesAreWrittenByCommitAndReadButDiscardedByRereading) {
  cache.write(tImage{1}, 10, status);
  cache.write(tImage{2, 3}, 20, status);
  EXPECT_THAT(port.frames, IsEmpty());
  cache.commit(status);
  EXPECT_THAT(takeFrames({1, 2}),
              ElementsAre(tImage{1, 0}, tImage{2, 0, 10, 1}, tImage{1, 0}, tImage{2, 0, 20, 2, 3}, tImage{1, 0x0C}));

  cache.write(tImage{4, 5}, 30, status);
  EXPECT_THAT(cached(29, 2), ElementsAre(0xEE, 4));
  EXPECT_THAT(takeFrames({1, 2}), ElementsAre(tImage{1, 0}, tImage{2, 0, 30, 4}, tImage{1, 0x0C}));

  tImage byte(1);
  cache.readThrough(byte, 31, status);
  EXPECT_EQ(byte[0], 0xEE);
  cache.write(tImage{6}, 40, status);
  cache.invalidate(status);
  cache.commit(status);
  EXPECT_THAT(takeFrames({1, 2}), IsEmpty());
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Link, AFailedCommitStaysDirtyAndUnprotected) {
  hosted::settle();
  board.observe([&](const model::tAccess&) {
    if (!port.frames.empty() && port.frames.back()[0] == 2) accessory.eeprom.bytes[5] = 0;
  });
  cache.writeThrough(tImage{1}, 5, status);
  board.observe({});
  EXPECT_EQ(takenCode(), kStorageCorrupt);
  EXPECT_FALSE(cache.isWriteProtected(status));
  cache.commit(status);
  EXPECT_EQ(accessory.eeprom.bytes[5], 1);
  EXPECT_TRUE(cache.isWriteProtected(status));
}

TEST_F(Link, TheCacheRefusesRangesOutsideItsKilobyte) {
  constexpr char kSource[] = "tAccCachingEEPROMPrimitive";
  cached(1023, 1);
  EXPECT_EQ(takenCode(), kSuccess);
  cached(1023, 2);
  EXPECT_THAT(taken(), FailsAt(kBadCount, kSource, 124));
  cache.write(tImage(2), 0xFFFFFFFF, status);
  EXPECT_THAT(taken(), FailsAt(kBadOffset, kSource, 144));
}

}  // namespace

}  // namespace nQelVarnel100
