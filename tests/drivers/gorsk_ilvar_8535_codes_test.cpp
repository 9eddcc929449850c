/*
 * Sends control codes to an opened device on a modelled board and checks the returned status, the
 * reply bytes and the register accesses that the board recorded. The fixtures differ mainly in the
 * model number they open, and they share an accessory port that lets a test plug something in.
 * Tests that check a reset's register accesses clear the record first, since those of the open
 * could otherwise be mistaken for the reset's. Replies land in one shared buffer, so each must be
 * checked or copied before the next call.
 */
#include "bus/server/protocol.h"
#include "frame/device_codes.h"
#include "model/accessories/port.h"
#include "model/recipes/pxie_8535.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"
#include "tests/support/wire.h"

// The edge rows of the control codes that the Gorsk (8546), Ilvar (8541) and 8535 drivers answer themselves, and what
// each reads and applies again after a soft reset.

namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using testing::Contains;
using testing::IsEmpty;

constexpr char kLEDs[] = "PXIe_VX_AccessoryLED";
constexpr u32 kFirstServerCode = 0x122BD204;
// Counted from kFirstServerCode, this makes 0x122BD267 the last code of the range, the first plus
// 99.
constexpr u32 kServerCodes = 100;

class tOpenDevice : public tDeviceFixture {
 protected:
  // Opening here means that the tests of the derived fixtures begin with an open device. A failed
  // open is recorded but does not keep the test body from running.
  explicit tOpenDevice(std::string_view model) : tDeviceFixture(model) { EXPECT_EQ(open(), kSuccess); }

  model::tAccessoryPort& port = board.get<model::tAccessoryPort>();
};

struct GorskCodes : tOpenDevice {
  GorskCodes() : tOpenDevice("8546") {}
};

TEST_F(GorskCodes, TheLEDsNeedALiveLineAndAWithdrawalOfNothingSucceeds) {
  EXPECT_TRUE(control(kWithdrawAccessory).isSuccess()) << "no warning is left";

  port.plug();
  hosted::settle();
  // The accessory is there, but the digital input's bit 31 says it cannot be used.
  board.stickLow(0x20530, 1u << 31);
  // An unusable line is no error for the caller: the code succeeds and publishes nothing, so only
  // the reservation tells the two outcomes apart.
  EXPECT_TRUE(control(kPublishAccessory).isSuccess());
  EXPECT_EQ(reservation(kLEDs), kResourceNotFound);
  board.unstick(0x20530);
  // No withdrawal comes before this second try, which shows that the first left no LED set behind.
  // A set still held would make it fail with kBadPointer.
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kLEDs), kSuccess);
}

// The set outlives a reset, unpublished, and only code 71 lets a new one be published.
TEST_F(GorskCodes, TheLEDSetOutlivesAResetUnpublished) {
  port.plug();
  hosted::settle();
  ASSERT_EQ(codeOf(kPublishAccessory), kSuccess);
  ASSERT_EQ(codeOf(kSoftReset), kSuccess);
  hosted::settle();
  EXPECT_EQ(reservation(kLEDs), kResourceNotFound);
  // The reservation is gone after the reset, yet the driver still holds the set and refuses
  // another, just as it does for two publications in a row.
  EXPECT_THAT(control(kPublishAccessory), FailsAt(kBadPointer, "tGorskDriver", 764));
  EXPECT_TRUE(control(kWithdrawAccessory).isSuccess());
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kLEDs), kSuccess);
}

// The Gorsk, which has nothing to prepare, is the one of these that can be rebooted.
TEST_F(GorskCodes, BothResetsSetUpTheEngineLinesAndTheEndpointAgain) {
  for (const u32 reset : {kSoftReset, kResetWithReboot}) {
    // Cleared in each pass, so that the second reset is not credited with the accesses of the
    // first.
    board.clearRecord();
    EXPECT_EQ(codeOf(reset), kSuccess) << reset;
    EXPECT_THAT(board.writesTo(0x200D7), testing::ElementsAre(0x3F));
    // Order counts as well as values: 0x18 goes to 0x08 before 1 goes to 0x04, and the closing
    // read posts both writes.
    EXPECT_THAT(board.accesses({0x3A200, 0x10}), testing::ElementsAre(W32(0x08, 0x18), W32(0x04, 1), R32(0x00)));
  }
}

TEST_F(GorskCodes, AClosedDeviceHasNoAccessoryToLight) {
  port.plug();
  hosted::settle();
  ASSERT_EQ(close(), kSuccess);
  // The refusal has the same code and line as a repeated publication, so these alone do not tell a
  // closed device from a set that is still held.
  EXPECT_THAT(control(kPublishAccessory), FailsAt(kBadPointer, "tGorskDriver", 764));
}

// Codes 70 and 71 are the Gorsk's alone among these families.
class CodesThatDoNothing : public tOpenDevice, public testing::WithParamInterface<const char*> {
 protected:
  CodesThatDoNothing() : tOpenDevice(GetParam()) {}
};

TEST_P(CodesThatDoNothing, LeaveTheAccessoryAndTheBoardAlone) {
  port.plug();
  hosted::settle();
  // Drops what the open and the plugging wrote, so that the empty list at the end speaks for these
  // three calls alone.
  board.clearRecord();
  for (const u32 code : {kPublishAccessory, kWithdrawAccessory, kPublishAccessory}) {
    EXPECT_TRUE(control(code).isSuccess()) << code;
  }
  EXPECT_EQ(reservation(kLEDs), kResourceNotFound);
  EXPECT_THAT(board.writes(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, CodesThatDoNothing, testing::Values("8541", "8535"));

struct Pxie8535Codes : tOpenDevice {
  Pxie8535Codes() : tOpenDevice("8535") {}

  // Returns the list of register maps as raw bytes, in two calls: the first gets the length, the
  // second the list in a buffer of that length plus 4.
  std::string registerMaps() {
    EXPECT_EQ(codeOf(nRegisterAccess::kGetRegisterMapListLength, {}, 4), kSuccess);
    // The length comes lowest byte first: the bytes 02 01 00 00 give 2 + 256 = 258, and the next
    // call then asks for 262. The top byte is widened to u32 before its shift, as a shift by 24 in
    // a signed int could reach the sign bit.
    const u32 length = reply[0] | reply[1] << 8 | reply[2] << 16 | u32{reply[3]} << 24;
    EXPECT_EQ(codeOf(nRegisterAccess::kListRegisterMaps, {}, length + 4), kSuccess);
    return {reply.begin(), reply.end()};
  }
};

TEST_F(Pxie8535Codes, TheServerTakesExactlyItsHundredCodes) {
  EXPECT_EQ(codeOf(kFirstServerCode, {}, 4), kSuccess);
  EXPECT_EQ(reply, wire(4u));
  EXPECT_EQ(codeOf(kFirstServerCode + kServerCodes - 1), kSuccess);
  // The two neighbours of the range, 0x122BD203 and 0x122BD268, must be refused, which fixes both
  // ends exactly.
  for (const u32 outside : {kFirstServerCode - 1, kFirstServerCode + kServerCodes}) {
    EXPECT_EQ(codeOf(outside, {}, 4), kNotSupported) << outside;
  }
}

TEST_F(Pxie8535Codes, AResetPublishesTheSameMapsAgainAndResetsTheFrontEnd) {
  const std::string before = registerMaps();
  // Guards the comparison after the reset, which two empty lists would pass as well.
  EXPECT_THAT(before, testing::HasSubstr("Pxie8535FpgaTopRegMap_RequiredRegsWin_RequiredRegs"));
  board.clearRecord();
  ASSERT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_EQ(registerMaps(), before);
  EXPECT_EQ(codeOf(kGetLoadFailure), kSuccess);
  for (u32 group = 0; group < 4; ++group) {
    // The four groups lie 0x1C apart, at 0x42C, 0x448, 0x464 and 0x480 from the module's base.
    // Contains allows other writes around them, in any order.
    EXPECT_THAT(board.writes(), Contains(W32(model::k8535ModuleBase + 0x42C + 0x1C * group, 0x10))) << group;
  }
}

// A key is the byte offset of a field in its section's record; one that starts no field is refused by the record.
TEST_F(Pxie8535Codes, EachRecordRefusesAKeyThatStartsNoField) {
  // Key 1 falls inside the field that starts at 0. Key 24 falls inside the array of 96 four-byte
  // elements that starts at 23, so an array can be addressed by its start but not by an offset
  // within it.
  const struct {
    const char* section;
    u32 key;
    const char* record;
    u32 line;
  } cases[] = {
      {"SelfCalA", 1, "tpxie_8535calibrationstoragemap", 387},
      {"ExtCalB", 24, "tpxie_8535calibrationstoragemap", 387},
      {"UserInfoA", 1, "tpxie_8535userinfostoragemap", 253},
      {"CustomInfoA", 1, "tpxie_8535custominfostoragemap", 215},
      {"ICT", 1, "tpxie_8535productspecificstoragemap", 101},
  };
  for (const auto& [section, key, record, line] : cases) {
    const std::string name = std::string(section) + "_Ver1.0.0d0";
    EXPECT_THAT(control(nRegisterAccess::kGetElementCount, wire(name, key), 4), FailsAt(kFieldNotFound, record, line))
        << section;
  }
}

TEST_F(Pxie8535Codes, EachRecordHasItsFieldsAtTheirOffsets) {
  // The fields are packed without padding, so each key is the previous key plus count times
  // element size. In SelfCalB the first array starts at 23 and takes 96 * 4 = 384 bytes, which
  // puts the second at 407 and the field after it at 791.
  const struct {
    const char* section;
    u32 key, count, elementSize;
  } fields[] = {
      {"SelfCalB", 0, 1, 2},    {"SelfCalB", 2, 1, 16},   {"SelfCalB", 18, 1, 4},   {"SelfCalB", 22, 1, 1},
      {"SelfCalB", 23, 96, 4},  {"SelfCalB", 407, 96, 4}, {"SelfCalB", 791, 1, 4},  {"SelfCalB", 795, 1, 4},
      {"SelfCalB", 799, 1, 4},  {"UserInfoA", 0, 1, 2},   {"UserInfoA", 2, 1, 4},   {"UserInfoA", 6, 1, 1},
      {"UserInfoA", 7, 1, 4},   {"UserInfoA", 11, 1, 2},  {"CustomInfoA", 0, 1, 2}, {"CustomInfoA", 2, 1, 1},
      {"CustomInfoA", 3, 1, 4}, {"CustomInfoA", 7, 1, 2}, {"ICT", 0, 1, 4},
  };
  for (const auto& [section, key, count, elementSize] : fields) {
    SCOPED_TRACE(testing::Message() << section << " " << key);
    const std::string name = std::string(section) + "_Ver1.0.0d0";
    EXPECT_EQ(codeOf(nRegisterAccess::kGetElementCount, wire(name, key), 4), kSuccess);
    // Compared before the size is asked for, because that call puts its own answer in reply.
    EXPECT_EQ(reply, wire(count));
    EXPECT_EQ(codeOf(nRegisterAccess::kGetElementSize, wire(name, key), 4), kSuccess);
    EXPECT_EQ(reply, wire(elementSize));
  }
}

struct IlvarCodes : tOpenDevice {
  IlvarCodes() : tOpenDevice("8541") {}
};

TEST_F(IlvarCodes, HasNoFPGAVersionsToTell) {
  // The buffer of 12 bytes is there so that the refusal is about the code itself and not about a
  // missing place for the answer.
  EXPECT_THAT(control(kGetFPGAVersions, {}, 12), FailsAt(kNotSupported, "tIlvarDriver", 336));
}

TEST_F(IlvarCodes, AResetRebuildsEveryDACOnceAndSetsTheBoardServicesBitAgain) {
  board.clearRecord();
  ASSERT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_THAT(board.writes(), Contains(W16(0x20038, 2)));
  // Index 7 must be there and index 8 must not, so a reset that added new DACs behind the old ones
  // would be noticed.
  EXPECT_EQ(reservation("AO_DAC", 7), kSuccess);
  EXPECT_EQ(reservation("AO_DAC", 8), kResourceNotFound);
}

}  // namespace
}  // namespace nQelVarnel100
