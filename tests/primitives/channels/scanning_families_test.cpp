/*
 * Runs the channel interfaces of the Brisa, Corvo, Pradis and Gorsk modules against modelled
 * hardware and compares the register traffic. A common fixture holds settings with one scan entry
 * and a commit() that sets and commits them; the families add their own tables and tests.
 * takeWrites() gives the module's writes since the last look, board.writesTo() those of one
 * register. The typed test at the end holds all four families to their scan-list limits.
 */
#include "model/modules/scanning/brisa_front_end.h"
#include "primitives/channels/scanning/brisa_channel_interface.h"
#include "primitives/channels/scanning/corvo_channel_interface.h"
#include "primitives/channels/scanning/dunmar_channel_interface.h"
#include "primitives/channels/scanning/gorsk_channel_interface.h"
#include "regmaps/modules/gorsk/gorsk_set.h"
#include "regmaps/modules/pradis/pradis_set.h"
#include "regmaps/modules/scanned/brisa_set.h"
#include "regmaps/modules/scanned/corvo_set.h"
#include "tests/support/scanning_rig.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

// This register lies in the controller and not in the module's window, so takeWrites() does not
// list it and the tests ask the board for it.
constexpr u32 kAnalogInputValue = model::kControllerBase + 0x270 + 0x34;

// Joins the platform set-up with a rig for one family's register maps and primitive. The rig is a
// dependent base, so its members need this-> inside the template.
template <class tMaps, class tPrimitive, class tData, const model::tScanningModule& kModel>
class tFamilyFixture : public tPlatformFixture, public tScanningRig<tMaps, tPrimitive> {
 protected:
  tFamilyFixture() : tScanningRig<tMaps, tPrimitive>(kModel) { settings.entries.append(scanEntry(1)); }

  // The local status keeps an expected failure out of the shared one. Commit gets the same status
  // as setChannelSettings, so a refusal of the settings is also the code returned.
  i32 commit() {
    tStatus2 result;
    this->channels->setChannelSettings(settings, result);
    this->channels->commit(result);
    return result.getCode();
  }

  tData settings;
};

class BrisaChannels : public tFamilyFixture<tBrisaModuleRegMaps, tBrisaChannelInterfacePrimitive,
                                            tBrisaChannelInterfaceData, model::kBrisaModule> {
 protected:
  // Table A's first value has its upper bits cut on the way out: 0xFF000011 is written as 0x11.
  BrisaChannels() {
    settings.wordListA = sequenceOf<u32>({0xFF000011, 0x12, 0x13});
    settings.wordListB = sequenceOf<u32>({0x21, 0x22, 0x23});
  }
};

// Each table index takes a pair of registers, A before B: 0x8C0 and 0x8BC, then 8 higher. Group
// A's settings serve 0x30C and 0x31C, group B's 0x32C and 0x33C. In group A, switchA on is bit 0,
// switchB off bit 3 and mode 2 bit 9, together 0x209. In group B, switchA off is bit 1 and mode 4
// bit 11, together 0x802; a switchB of 2 adds no bit.
TEST_F(BrisaChannels, GoThroughATask) {
  settings.switchEnable = settings.switchValue = 1;
  settings.timingMode = 11;
  settings.analogInputValue = 0x1234;
  settings.groupA = {.switchA = 1, .switchB = 0, .armEnable = 1, .mode = 2};
  settings.groupB = {.switchA = 0, .switchB = 2, .armEnable = 0, .mode = 4};
  ASSERT_EQ(commit(), kSuccess);
  EXPECT_THAT(board.writesTo(kAnalogInputValue), ElementsAre(0x1234));
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x8B4, 1 << 24), W32(0x8B8, 15), W32(0x8C0, 0x11), W32(0x8BC, 0x21),
                                        W32(0x8C8, 0x12), W32(0x8C4, 0x22), W32(0x8D0, 0x13), W32(0x8CC, 0x23),
                                        W32(0x800, 1), W32(0x804, 1), W32(0x30C, 0x209), W32(0x31C, 0x209),
                                        W32(0x32C, 0x802), W32(0x33C, 0x802), W32(0x220, 1), W32(0x228, 1)));

  // Only group A has armEnable set, so arm writes its two registers alone, 0x10000 before 0x10.
  // Uncommit goes through the four group registers in the reverse order of commit.
  channels->arm(status);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x30C, 0x10000), W32(0x30C, 0x10), W32(0x31C, 0x10000), W32(0x31C, 0x10)));
  channels->disarm(status);
  EXPECT_THAT(takeWrites(), IsEmpty());
  channels->uncommit(status);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x220, 2), W32(0x33C, 0x3080A), W32(0x32C, 0x3080A), W32(0x31C, 0x3080A),
                                        W32(0x30C, 0x3080A)));
}

// Both switches off (bits 1 and 3); modes 1 to 3 each have a bit of 8 to 10, any other mode bit 11.
TEST_F(BrisaChannels, GiveEachGroupModeItsOwnBit) {
  const struct {
    i32 mode;
    u64 control;
  } cases[] = {{1, 0x10A}, {2, 0x20A}, {3, 0x40A}, {0, 0x80A}, {4, 0x80A}};
  for (const auto& [mode, control] : cases) {
    settings.groupA = {.switchA = 0, .switchB = 0, .armEnable = 0, .mode = mode};
    ASSERT_EQ(commit(), kSuccess);
    EXPECT_THAT(board.writesTo(kModule + 0x30C), ElementsAre(control)) << "mode " << mode;
    // Uncommit writes 0x30C as well, so the record is cleared after it; otherwise the next mode
    // would find more than one value there.
    channels->uncommit(status);
    board.clearRecord();
  }
}

// An enabled switch with value 0 is still written, as 0, whereas a value of 1 that is not enabled
// causes no write. The 1 lands in bit 24.
TEST_F(BrisaChannels, SetTheSwitchToItsValueOnlyWhenItIsEnabled) {
  const struct {
    u32 value, enable;
    std::vector<u64> written;
  } cases[] = {{1, 0, {}}, {0, 1, {0}}, {1, 1, {1 << 24}}};
  for (const auto& [value, enable, written] : cases) {
    settings.switchValue = value;
    settings.switchEnable = enable;
    ASSERT_EQ(commit(), kSuccess);
    EXPECT_EQ(board.writesTo(kModule + 0x8B4), written) << value << enable;
    channels->uncommit(status);
    board.clearRecord();
  }
}

// Table A is changed but valid, and table B is one entry short. The refusal must leave both old
// tables whole, so the later commit writes 0x11 and not 0x99.
TEST_F(BrisaChannels, KeepTheirTablesWhenOneHasTheWrongLength) {
  channels->setChannelSettings(settings, status);
  settings.wordListA[0] = 0x99;
  settings.wordListB.removeLast();
  EXPECT_EQ(commit(), kBadCount);

  channels->commit(status);
  const model::tAccesses writes = takeWrites();
  EXPECT_THAT(writes, IsSupersetOf({W32(0x8C0, 0x11), W32(0x8CC, 0x23)}));
  EXPECT_THAT(writes, Not(Contains(W32(0x8B4))));
}

TEST_F(BrisaChannels, TakeAScanListOfFortyTwoEntriesAndNoMore) {
  while (settings.entries.size() < 42) settings.entries.append(scanEntry(1));
  EXPECT_EQ(commit(), kSuccess);
  settings.entries.append(scanEntry(1));
  EXPECT_EQ(commit(), kBadState);
}

// A group is read in two halves with its acknowledge between them, and the low 16 bits of both are
// combined. Group 0 gives 0x0001 with 0x0010, so 0x11; group 1 gives 0x22, which goes to the upper
// half of the answer.
TEST_F(BrisaChannels, ReadTheirGroupsAroundAnAcknowledge) {
  board.get<model::tBrisaFrontEnd>().groups = {{{0x70001, 0x10}, {0x70002, 0x20}, {0x3, 0x70030}, {0x4, 0x70040}}};
  EXPECT_EQ(channels->readCalibrationGroups01(status), 0x00220011u);
  EXPECT_THAT(board.accesses({kModule}),
              ElementsAre(R32(0x304), W32(0x30C, 0x10000), R32(0x300), R32(0x314), W32(0x31C, 0x10000), R32(0x310)));
  EXPECT_EQ(channels->readCalibrationGroups23(status), 0x00440033u);
}

// The groups hold the same values as in the test above, so the 0 comes from the skipped read and
// not from the hardware. The caller's error must survive the call.
TEST_F(BrisaChannels, ReadNothingAndAnswerZeroUnderAnError) {
  board.get<model::tBrisaFrontEnd>().groups = {{{0x70001, 0x10}, {0x70002, 0x20}, {0x3, 0x70030}, {0x4, 0x70040}}};
  tStatus2 failed;
  setTStatus2(failed, kBadState, {"BrisaChannels", __LINE__});
  EXPECT_EQ(channels->readCalibrationGroups01(failed), 0u);
  EXPECT_EQ(channels->readCalibrationGroups23(failed), 0u);
  EXPECT_THAT(board.accesses({kModule}), IsEmpty());
  EXPECT_EQ(failed.getCode(), kBadState);
}

// Group 2 answers to bit 13. 0xDFFF has all the other bits set and must cause no write; 0x2000 is
// that bit alone and is acknowledged in the group's register 0x32C.
TEST_F(BrisaChannels, AGroupAcknowledgesOnlyItsOwnInterrupt) {
  tBrisaChannelInterfaceModule group(*maps, 2, status);
  const u16 others = 0xDFFF;
  const u16 own = 0x2000;
  EXPECT_EQ(group.handleInterrupt(&others, status), 0u);
  EXPECT_EQ(group.handleInterrupt(&own, status), 1u);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x32C, 0x10000)));
}

using CorvoChannels = tFamilyFixture<tCorvoModuleRegMaps, tCorvoChannelInterfacePrimitive, tCorvoChannelInterfaceData,
                                     model::kCorvoModule>;

// The resistance settings 4 and 2 are written as 2 and 0, to consecutive registers from 0x854.
// Calibration pairs stand 8 bytes apart from 0x300, so channel 19 lands at 0x398. The triple's
// third member goes first, -1 being cut to 24 bits, and its second member follows at 0x39C.
TEST_F(CorvoChannels, ProgramResistancesAndCalibrationBeforeTheScanList) {
  settings.timingMode = 15;
  settings.analogInputValue = 6;
  settings.resistanceConfigs = sequenceOf({4, 2});
  settings.triples = sequenceOf<tWordTriple>({{19, 7, -1}});
  ASSERT_EQ(commit(), kSuccess);
  EXPECT_THAT(board.writesTo(kAnalogInputValue), ElementsAre(6));
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x8A4, 3), W32(0x854, 2), W32(0x858, 0), W32(0x398, 0xFFFFFF),
                                        W32(0x39C, 7), W32(0x800, 1), W32(0x804, 1), W32(0x220, 1), W32(0x228, 1)));
}

TEST_F(CorvoChannels, TakeAScanListOfTwentyEntriesAndNoMore) {
  while (settings.entries.size() < 20) settings.entries.append(scanEntry(1));
  EXPECT_EQ(commit(), kSuccess);
  settings.entries.append(scanEntry(1));
  EXPECT_EQ(commit(), kBadState);
}

// A bad channel number is found only while commit is writing: channel 3 is already programmed when
// 20 fails, and neither channel 4 nor the scan list follows.
TEST_F(CorvoChannels, RefuseWhatTheModuleDoesNotHave) {
  settings.triples = sequenceOf<tWordTriple>({{3, 1, 2}, {20, 1, 2}, {4, 1, 2}});
  EXPECT_EQ(commit(), kBadOffset);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x8A4), W32(0x318, 2), W32(0x31C, 1)));

  // The resistance settings, by contrast, are refused before any write, both for the value 5 and
  // for a twenty-first entry.
  settings.triples.clear();
  settings.resistanceConfigs.append(5);
  EXPECT_EQ(commit(), kBadState);

  settings.resistanceConfigs.clear();
  while (settings.resistanceConfigs.size() < 21) settings.resistanceConfigs.append(3);
  EXPECT_EQ(commit(), kBadOffset);
  EXPECT_THAT(takeWrites(), IsEmpty());
}

using PradisChannels = tFamilyFixture<tPradisModuleRegMaps, tPradisChannelInterfacePrimitive,
                                      tDunmarChannelInterfaceData, model::kPradisModule>;

// The scan list is a count in 0x800 and entries from 0x804. The four trigger registers from 0x600
// differ in width (16, 8, 32 and 32 bits), so the access size is checked along with the value.
TEST_F(PradisChannels, ProgramTheScanListAndThenTheTrigger) {
  ASSERT_EQ(commit(), kSuccess);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x800, 1), W32(0x804, 1), W16(0x600, 0x10), W8(0x604), W32(0x608),
                                        W32(0x60C), W32(0x220, 1), W32(0x228, 1)));
}

class GorskChannels : public tFamilyFixture<tGorskModuleRegMaps, tGorskChannelInterfacePrimitive,
                                            tGorskChannelInterfaceData, model::kGorskModule> {
 protected:
  // Channels 0 and 1 get a record and channel 2 has none, which the front-end test below relies
  // on.
  GorskChannels() { settings.gorskEntries.resize(2); }
};

// Calibration pairs stand 8 bytes apart from 0xA0 here, so channel 7 uses 0xD8 and 0xDC, and -1
// keeps all its 32 bits. Entry 0 goes to 0x840 and entry 1 to 0x844, with 0xAB in bits 16 to 23.
TEST_F(GorskChannels, ProgramCalibrationScanListBridgesAndTriggerInThisOrder) {
  settings.gorskEntries[1] = {0, 3, 1, 2, 0xAB, 1};
  settings.triples = sequenceOf<tWordTriple>({{7, 5, -1}});
  ASSERT_EQ(commit(), kSuccess);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0xD8, 0xFFFFFFFF), W32(0xDC, 5), W32(0x800, 1), W32(0x804, 1),
                                        W32(0x840, 0), W32(0x844, 0x80AB2132), W16(0x70), W8(0x74), W32(0x78),
                                        W32(0x7C), W32(0x220, 1), W32(0x228, 1)));
}

TEST_F(GorskChannels, SettleOnlyAfterAChangeThatCallsForIt) {
  // Only start is timed, on the hosted clock, so the wait has to take place there and not in
  // commit.
  const auto startTime = [&] {
    EXPECT_EQ(commit(), kSuccess);
    const auto before = hosted::now();
    channels->start(status);
    const auto elapsed = hosted::now() - before;
    channels->uncommit(status);
    return elapsed;
  };
  EXPECT_LT(startTime(), 100us);
  // A new byte2 makes start last more than 2.9 ms. The third run keeps that byte2 and changes
  // frontEndA alone, so it must not wait again.
  settings.gorskEntries[1].byte2 = 1;
  EXPECT_GT(startTime(), 2900us);
  settings.gorskEntries[1].frontEndA = 1;
  EXPECT_LT(startTime(), 100us);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(GorskChannels, SetTheFrontEndOnlyOfAChannelWithARecord) {
  ASSERT_EQ(commit(), kSuccess);
  takeWrites();
  // The 3 lands in bits 8 to 11 and the 1 in bits 12 to 15, which makes 0x1300. The value outlives
  // the uncommit, and the register is written once over the three calls.
  channels->setFrontEnd(1, 3, 1, status);
  channels->uncommit(status);
  channels->commit(status);
  EXPECT_THAT(board.writesTo(kModule + 0x844), ElementsAre(0x1300));

  takeWrites();
  channels->setFrontEnd(2, 3, 1, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
  EXPECT_THAT(takeWrites(), IsEmpty());
}

// Channels run from 0 to 7, so channel 8 and a ninth entry are the first to go too far.
TEST_F(GorskChannels, RefuseChannelsThatTheModuleDoesNotHave) {
  settings.triples.append({.channel = 8});
  EXPECT_EQ(commit(), kBadState);
  settings.triples.clear();
  settings.gorskEntries.resize(9);
  EXPECT_EQ(commit(), kBadState);
  EXPECT_THAT(takeWrites(), IsEmpty());
}

// As many entries as the module has registers for: Brisa 42, Corvo 20, the others 8.
template <class tFixture>
constexpr size_t kScanCapacity = 8;
template <>
constexpr size_t kScanCapacity<BrisaChannels> = 42;
template <>
constexpr size_t kScanCapacity<CorvoChannels> = 20;

// Takes each family's fixture as its base, so one test body runs for all of them and the type
// parameter also selects the capacity.
template <class tFixture>
class ScanList : public tFixture {};
using tScanningFamilies = testing::Types<BrisaChannels, CorvoChannels, PradisChannels, GorskChannels>;
TYPED_TEST_SUITE(ScanList, tScanningFamilies);

TYPED_TEST(ScanList, RefusesMoreEntriesThanItHasRegistersAndKeepsTheListItHad) {
  while (this->settings.entries.size() < kScanCapacity<TypeParam>) this->settings.entries.append(scanEntry(1));
  ASSERT_EQ(this->commit(), kSuccess);
  this->channels->uncommit(this->status);
  this->takeWrites();

  // The refused call gets a status of its own; the commit after it runs on the shared one and must
  // find the old list in place.
  this->settings.entries.append(scanEntry(1));
  tStatus2 refused;
  this->channels->setChannelSettings(this->settings, refused);
  EXPECT_EQ(refused.getCode(), kBadState);
  this->channels->commit(this->status);
  // The count register keeps its value, so it is not written again.
  EXPECT_THAT(this->takeWrites(), Not(Contains(W32(0x800, kScanCapacity<TypeParam> + 1))));
  EXPECT_EQ(this->status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
