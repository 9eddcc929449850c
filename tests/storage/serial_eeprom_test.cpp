/*
 * Checks the serial EEPROM behind the Quarro layout, then its cache and CRC by themselves. Opening
 * leaves the part readable and holding port 0; writes go into a cache, from which the changed
 * bytes and the CRC of their section are sent to the chip. Tests damage the chip's bytes directly
 * and reopen, or switch between idle, read and write mode, and look at the codes and at the
 * addresses that were written.
 */
#include "storage/crc.h"
#include "storage/serial/bridge_eeprom.h"
#include "tests/storage/storage_fixture.h"

namespace nQelPellam100 {
namespace {

// The data of the three sections, in address order.
constexpr u32 kCalibration = 0x402, kSecond = 0x5D2, kWords = 0x7A2;
// Sections lie 464 bytes apart: 460 of data, two of CRC behind them, and the two-byte length word
// of the next. So 0x402 + 464 = 0x5D2, and 464 more give 0x7A2.
constexpr u32 kSectionSize = 460;

// Inherits the rig, so its members are used by their bare names. The platform fixture comes first
// among the bases and therefore outlives the rig.
class SerialEEPROM : public tPlatformFixture, public tMemoryRig {
 protected:
  SerialEEPROM() : tMemoryRig(kQuarro) { EXPECT_EQ(open(), kSuccess); }

  // Reads the chip's own bytes, past the cache, to show what really arrived. The range must lie
  // inside the part.
  tImage stored(u32 address, u32 length) { return {&chip().bytes[address], &chip().bytes[address] + length}; }
};

TEST_F(SerialEEPROM, AWriteSendsTheChangedBytesAndTheirCRC) {
  // A reference to the live registers, so the later check sees what write mode has changed in
  // them.
  const auto& port = board.get<model::tConfigPorts>().portRegisters[0];
  EXPECT_EQ(port[0], 0x0507440D);
  EXPECT_EQ(port[1], 0x8310C508);
  EXPECT_EQ(map().getLayoutWord(status), 1);

  eeprom().setWriteMode(status);
  eeprom().writeBytes(kWords + 10, tImage{1, 0, 3}, status);
  EXPECT_THAT(port, ElementsAre(0x0507440D, 0x0000C808, 0x0810C008, 0x00050002));
  // The middle byte was 0 already and isn't sent. The word block holds 30 bytes, so its CRC
  // follows at offsets 30 and 31.
  EXPECT_THAT(chip().writtenAddresses, ElementsAre(kWords + 10, kWords + 12, kWords + 30, kWords + 31));

  // Reading passes through read mode and comes back.
  EXPECT_EQ(bytes(kWords + 10, 3), (tImage{1, 0, 3}));
  // Works without another setWriteMode(), since the read before it restored write mode. Reopening
  // without a warning then shows that the CRC was kept up to date.
  eeprom().writeBytes(kWords, tImage{9}, status);
  EXPECT_EQ(takeCode(), kSuccess);
  EXPECT_EQ(open(), kSuccess);
}

TEST_F(SerialEEPROM, EachSectionIsWhereItsKeyPutsItAndAsLongAsItsLengthWord) {
  // Starts two bytes early, where the length word lies. Size follows that word, while the address
  // still comes from the section's key.
  model::place(chip().bytes, kSecond - 2, model::eepromSection(pattern(100, 1)));
  ASSERT_EQ(open(), kSuccess);
  const auto where = [&](u32 id) {
    return std::pair{eeprom().getSectionAddress(id, status), eeprom().getSectionSize(id, status)};
  };
  EXPECT_EQ(where(kCalibrationSection), std::pair(kCalibration, kSectionSize));
  EXPECT_EQ(where(kSecondCalibrationSection), std::pair(kSecond, 100u));
  EXPECT_EQ(section(kSecondCalibrationSection), pattern(100, 1));
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(SerialEEPROM, EachOperationNeedsItsMode) {
  const auto codes = [&] {
    std::vector<i32> codes;
    // The comma makes each call finish before its code is taken; the status is empty again for the
    // next one.
    bytes(0, 1), codes.push_back(takeCode());
    eeprom().writeBytes(0, tImage{0xFF}, status), codes.push_back(takeCode());
    eeprom().refresh(status), codes.push_back(takeCode());
    eeprom().commit(status), codes.push_back(takeCode());
    return codes;
  };
  // In the order read, write, refresh, commit. A write in read mode is refused with kNotReadable,
  // a commit with kNotWritable.
  EXPECT_THAT(codes(), ElementsAre(kSuccess, kNotReadable, kSuccess, kNotWritable));
  eeprom().setWriteMode(status);
  EXPECT_THAT(codes(), ElementsAre(kSuccess, kSuccess, kNotReadable, kSuccess));
  eeprom().setIdleMode(status);
  // Going idle twice must do no harm.
  eeprom().setIdleMode(status);
  EXPECT_THAT(codes(), ElementsAre(kNotReadable, kNotReadable, kNotReadable, kNotWritable));

  // Idle, the port is free for others, and while they have it the mode stays.
  EXPECT_NE(ports->openPort0(status), nullptr);
  eeprom().setReadMode(status);
  EXPECT_EQ(takeCode(), kBadState);
  bytes(0, 1);
  EXPECT_EQ(takeCode(), kNotReadable);
}

TEST_F(SerialEEPROM, AClaimWhoseWindowWillNotOpenLeavesThePortFree) {
  // Gives up the port, so that the next setReadMode() has to claim it afresh.
  eeprom().setIdleMode(status);
  auto& window = board.get<model::tSPIWindow>();
  window.neverEnables = true;
  eeprom().setReadMode(status);
  EXPECT_EQ(takeCode(), kBadState);
  window.neverEnables = false;

  // Others may have the port meanwhile, and the part's next claim gets it.
  EXPECT_NE(ports->openPort0(status), nullptr);
  // Must come before the part's next claim, which would be refused while others hold the port.
  ports->releasePort(tConfigPortHelper::kSPIPort, status);
  eeprom().setReadMode(status);
  EXPECT_EQ(bytes(kWords, 4), stored(kWords, 4));
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(SerialEEPROM, AReadBeyondThePartTouchesNothing) {
  // From write mode a read first has to switch modes, so a range check made too late would show up
  // as register accesses.
  eeprom().setWriteMode(status);
  board.setRecording(true);
  // The last address is 2047, so two bytes from there already leave the part. From 0xFFFFFFFF the
  // end would wrap round to a small number in 32 bits, and must be refused all the same.
  for (const u32 address : {2047u, 0xFFFFu, 0xFFFFFFFFu}) {
    bytes(address, 2);
    EXPECT_EQ(takeCode(), kBadOffset);
  }
  EXPECT_THAT(board.accesses(), IsEmpty());
}

TEST_F(SerialEEPROM, ADamagedSectionWarnsThoseWhoReadIt) {
  const struct {
    u32 start;
    i32 warning;
    u32 other;
  } cases[] = {{kCalibration, kSection1CRCWarning, kSecond},
               {kSecond, kSection0CRCWarning, kWords},
               {kWords, kSection2CRCWarning, kSecond}};
  for (const auto& test : cases) {
    // Changes one data byte and leaves the stored CRC, so the two disagree.
    chip().bytes[test.start + 5] = 1;
    EXPECT_EQ(open(), test.warning);
    // The warning doesn't hold back the data: the changed byte is delivered with it.
    EXPECT_EQ(bytes(test.start + 4, 2), (tImage{0, 1}));
    EXPECT_EQ(takeCode(), test.warning);
    // Runs from the first section to the first byte of the third, 929 bytes, and so touches all
    // three; it warns whichever of them is damaged.
    bytes(kCalibration, kWords - kCalibration + 1);
    EXPECT_EQ(takeCode(), test.warning);
    bytes(test.other, 8);
    EXPECT_EQ(takeCode(), kSuccess);
    // One address before the first section and one behind the last CRC, which ends at 0x7C2.
    for (const u32 outside : {0x10, 0x7F0}) {
      bytes(outside, 8);
      EXPECT_EQ(takeCode(), kSuccess) << outside;
    }
    chip().bytes[test.start + 5] = 0;
  }

  // Of two damaged sections, the first in address order gives the warning.
  chip().bytes[kSecond + 5] = 1;
  chip().bytes[kCalibration + 5] = 1;
  EXPECT_EQ(open(), kSection1CRCWarning);
}

TEST_F(SerialEEPROM, CRCsThatWereNeverWrittenAreWrittenAtStartUp) {
  const tImage good = chip().bytes;
  for (const u32 crc : {kCalibration + kSectionSize, kSecond + kSectionSize, kWords + 30}) {
    model::place(chip().bytes, crc, {0xFF, 0xFF});
  }
  EXPECT_EQ(open(), kSuccess);
  EXPECT_EQ(chip().bytes, good);

  // A blank first length word turns the CRCs off.
  model::place(chip().bytes, kCalibration - 2, {0xFF, 0xFF});
  // With CRCs on, this change would bring the word block's warning.
  chip().bytes[kWords] = 1;
  EXPECT_EQ(open(), kSuccess);
}

TEST_F(SerialEEPROM, SectionsThatWereNotFoundGetNoCRC) {
  model::place(chip().bytes, 0, {0x12, 0x34});
  // One flipped bit spoils the node that tells where the sections are, so the build fails without
  // knowing them.
  chip().bytes[model::kDeviceNodeAddress + 13] ^= 1;
  EXPECT_EQ(open(), kStorageCorrupt);
  eeprom().setWriteMode(status);
  eeprom().writeValue(0x300, tImage{7}, status);
  eeprom().commit(status);
  EXPECT_EQ(takeCode(), kSuccess);
  // Just the byte written: with no known section there is no CRC to send after it.
  EXPECT_THAT(chip().writtenAddresses, ElementsAre(0x300));
}

TEST_F(SerialEEPROM, APartThatStaysBusyTimesOutAndTheChangeStaysPending) {
  eeprom().setWriteMode(status);
  chip().stuckBusy = true;
  EXPECT_THAT(timeOf([&] { eeprom().writeBytes(kWords, pattern(2, 1), status); }), Lasts(51ms));
  EXPECT_EQ(takeCode(), kTransferTimeout);
  chip().stuckBusy = false;
  // No new write is needed, because the cache still marks the two bytes as changed.
  eeprom().commit(status);
  EXPECT_EQ(stored(kWords, 2), pattern(2, 1));
}

TEST_F(SerialEEPROM, OtherByteOrdersReverseTheSpan) {
  iEEPROMDevice& device = *memory->getDevice();
  device.setWriteMode(status);
  device.writeBytes(0x300, tImage{1, 2, 3}, 0, status);
  EXPECT_EQ(stored(0x300, 3), (tImage{3, 2, 1}));
  tImage read(3);
  device.readBytes(0x300, read, 3, status);
  EXPECT_EQ(read, (tImage{1, 2, 3}));
  // Orders 0 and 3 reverse the span, while order 2 gives the bytes as they are stored.
  device.readValue(0x300, read, 2, status);
  EXPECT_EQ(read, (tImage{3, 2, 1}));
}

TEST_F(SerialEEPROM, AModelMayHaveItsNodeAtAFixedAddress) {
  model::place(chip().bytes, 4, model::deviceNode(kQuarro.contents().keys, 3));
  caps.layoutWord = 4;
  // Frees the port for the second part, which is built on the same helper.
  memory.reset();
  tZorbelKRX9EEPROM part(&*ports, caps, false, status);
  part.initialize(status);
  EXPECT_EQ(takeCode(), kSuccess);
  EXPECT_EQ(part.getSection(tZorbelKRX9EEPROM::kWordBlock).start, kWords);
}

// The fixture is itself the device behind the cache: it notes the address of each byte sent and
// can fail at a chosen one.
class Cache : public tPlatformFixture, public iMemoryDevice {
 protected:
  void writeToDevice(tConstBytes, u32 address, tStatusView status) override {
    written.push_back(address);
    if (address == failingAddress) status.set(kTransferTimeout, tOrigin::here());
  }

  tStatus2 status;
  tMemoryCache cache{status};
  std::vector<u32> written;
  std::optional<u32> failingAddress;
};

TEST_F(Cache, AFailedFlushIsRepeatedWhole) {
  // Both ends are included, so these are five bytes. Against a cache of zeros just 10, 12 and 14
  // change.
  cache.writeRange(10, 14, tImage{1, 0, 3, 0, 5}.data(), status);
  failingAddress = 12;
  cache.flushRange(*this, 0, 2047, status);
  releaseStatus2(status);
  failingAddress.reset();
  cache.flushRange(*this, 0, 2047, status);
  cache.flushRange(*this, 0, 2047, status);
  // The first flush stops at 12 without trying 14. The second starts over and sends 10 again, and
  // the third finds nothing left to send.
  EXPECT_THAT(written, ElementsAre(10, 12, 10, 12, 14));

  cache.flushRange(*this, 100, 99, status);
  EXPECT_EQ(std::exchange(status, {}).getCode(), kBadOffset);
  cache.readRange(0, 1, nullptr, status);
  EXPECT_EQ(status.getCode(), kBadPointer);
}

TEST_F(Cache, TheCRCFeedsAZeroAfterEveryByte) {
  const tImage abc = {'a', 'b', 'c'};
  EXPECT_EQ(tCRC::computeOverRange(abc, status), 0x9AAA);
  // One zero byte counts as two. With polynomial 0x8005 and a start of 0xFFFF, the first zero
  // gives 0xFD02 and the second 0x800D; empty input leaves the start value.
  EXPECT_EQ(tCRC::computeOverRange(tImage{0}, status), 0x800D);
  EXPECT_EQ(tCRC::computeOverRange({}, status), 0xFFFF);
  cache.writeRange(2045, 2047, abc.data(), status);
  EXPECT_EQ(tCRC::computeOverCache(cache, 2045, 3, status), 0x9AAA);
  // Three bytes from 2045 reach the last address, a fourth passes it. The answer is then 0xFFFF,
  // which is also the CRC of nothing, so callers must look at the status.
  EXPECT_EQ(tCRC::computeOverCache(cache, 2045, 4, status), 0xFFFF);
  EXPECT_EQ(status.getCode(), kBadOffset);
}

}  // namespace
}  // namespace nQelPellam100
