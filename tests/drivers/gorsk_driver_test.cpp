/*
 * Drives a Gorsk device on a modelled board through its reset, routing, task start, control codes
 * and accessory changes, and checks both what reaches the registers and what comes back to the
 * caller. The bridge test fills in channel data, takes a task to kStarted and compares the
 * recorded writes with that data. The TEDS tests share a fixture whose sensor is plugged in and
 * whose task is started before the test body begins, so they can send codes straight away.
 * Expected errors are often matched by code, source file and line, which pins down the very check
 * that refused.
 */
#include "model/accessories/port.h"
#include "model/modules/teds/teds_engine.h"
#include "platform/hosted/routing/routing.h"
#include "settings/task_settings.h"
#include "supervisors/base/channel_codes.h"
#include "supervisors/base/teds_codes.h"
#include "tests/support/gorsk_fixture.h"

namespace host {
namespace {

// The framework's numbers for the channel and TEDS codes, as it sends them.
constexpr u32 kControlSetFrontEnd = 803;
constexpr u32 kControlResetChannelInterface = 804;
// The TEDS codes run from 410 to 415 without a gap, so the 416 in the refusal table below is the
// first number past them.
constexpr u32 kControlReadTEDSMemory = 410;
constexpr u32 kControlWriteTEDSMemory = 411;
constexpr u32 kControlReadTEDSROM = 412;
constexpr u32 kControlReadTEDSApplicationRegister = 413;
constexpr u32 kControlLockTEDSApplicationRegister = 414;
constexpr u32 kControlIsTEDSApplicationRegisterLocked = 415;

using namespace nDriverControl;
using testing::ElementsAre;
using testing::IsEmpty;

using Gorsk = tGorskFixture;

TEST_F(Gorsk, OpensWithItsEngineRunningOnItsOwnClock) {
  ASSERT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_THAT(board.writesTo(0x200D7), ElementsAre(0x3F));
  // Order and number both count here: an extra, missing or swapped write fails the test. The last
  // write repeats 0x400 with 0x40 added.
  EXPECT_THAT(engine.writes(0x100), ElementsAre(W32(0x50, 0x10), W32(0x08, 0x10000000), W32(0x08, 0x80000000),
                                                W32(0x10, 0x400), W32(0x10, 0x40), W32(0x04, 0), W32(0x08, 0x20000000),
                                                W32(0x08, 0x40000000), W32(0x94, 0x400), W32(0x94, 0x440)));
  EXPECT_EQ(engine.selectedClock(), 1u);
  for (const char* name : {"tEEPROM", "TemperatureSensor", "PXIe_VX_Accessory"}) EXPECT_EQ(reservation(name), kSuccess);
  EXPECT_EQ(reservation("CalSource"), kResourceNotFound);
}

TEST_F(Gorsk, RefusesTheRouteThatItsBoardCannotMake) {
  tStatus2 status;
  // Index 6 is the routable of the trigger lines. It is found without trouble; the refusal comes
  // from route() and is reported through status.
  hosted::findRoutable(module.guid, 6, status)->route(0x28000061, 0, status);
  EXPECT_EQ(status.getCode(), kRouteForbidden);
}

TEST_F(Gorsk, CommitsItsBridgesAndLetsATaskChangeTheirFrontEnds) {
  constexpr u32 kChannelsID = 2;
  tStatus2 status;
  // The supervisor is looked up by this same ID after the start, so both places must use one
  // number.
  channels.setRuntimePrimitiveID(kChannelsID, status);
  channels.data.gorskEntries.resize(2);
  channels.data.triples.append({.channel = 1, .firstValue = 0x11, .secondValue = 0x22});
  ASSERT_EQ(goTo(kStarted).getCode(), kSuccess);
  // Offsets count from the window's start, so these are registers 0xA8 and 0xAC of the module. The
  // triple's second value is written before its first.
  EXPECT_THAT(board.writes({kModule + 0xA0, 0x40}), ElementsAre(W32(0x08, 0x22), W32(0x0C, 0x11)));
  // Kept so that the check after the control code can show bits 8 and 13 (0x2100) being added to
  // the committed value, with its other bits unchanged.
  const u64 bridge = board.writesTo(kModule + 0x844).at(0);

  iPrimitiveSupervisor* const supervisor = task->lookupSupervisor(kChannelsID, status);
  ASSERT_NE(supervisor, nullptr);
  EXPECT_EQ(send(supervisor, kControlSetFrontEnd, packed(u32{1}, u8{1}, u8{2})).status.getCode(), kSuccess);
  EXPECT_THAT(board.writesTo(kModule + 0x844), ElementsAre(bridge, bridge | 0x2100));
  EXPECT_EQ(send(supervisor, kControlResetChannelInterface).status.getCode(), kSuccess);
  // Only the last write to this register is looked at; earlier ones may hold other values.
  EXPECT_EQ(board.writesTo(kModule + 0x220).back(), 8u);
}

TEST_F(Gorsk, PublishesTheLEDsOnlyOfAnAccessoryThatIsThere) {
  constexpr char kLEDs[] = "PXIe_VX_AccessoryLED";
  // With nothing plugged in, publishing is no error but leaves nothing to reserve, so the code
  // alone would not show the difference.
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kLEDs), kResourceNotFound);

  board.get<model::tAccessoryPort>().plug();
  hosted::settle();
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kLEDs), kSuccess);
  // A second publication without a withdrawal in between is refused.
  EXPECT_THAT(control(kPublishAccessory), FailsAt(kBadPointer, "tGorskDriver", 764));
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(reservation(kLEDs), kResourceNotFound);
}

// Holds a started task with one TEDS supervisor and a sensor on channel 2. Member initializers run
// before the constructor's body, so the sensor is already plugged in when the task starts.
class GorskTEDS : public tGorskFixture {
 protected:
  static constexpr u32 kChannel = 2;

  GorskTEDS() {
    tTEDSSettings settings;
    settings.identifier = module.identifier("ChannelInterface");
    tStatus2 status;
    teds = addSupervisor(task.emplace(), channelSupervisorClass("tGorskChannelInterfacePrimitive", "tTEDSSettings"),
                         "tTEDSSettings", settings, status);
    // An ASSERT returns from its function, which a constructor does not allow. A failed start is
    // therefore only recorded, and the test body still runs.
    EXPECT_EQ(goTo(kStarted).getCode(), kSuccess);
  }

  iPrimitiveSupervisor* teds = nullptr;
  model::tOneWireMemory& sensor = board.get<model::tOlderTEDSEngine>().plug(kChannel, 128);
};

TEST_F(GorskTEDS, ServesAllSixCodes) {
  constexpr u64 kData = 0x0807060504030201;
  // The block is channel 2, length 10, the value 128 and then ten data bytes. Those are 01 to 08
  // from kData, lowest byte first, and 09 and 0A from 0x0A09, so memory[9] must be 0x0A, which is
  // 10.
  send(teds, kControlWriteTEDSMemory, packed(kChannel, 10u, 128u, kData, u16{0x0A09}));
  EXPECT_EQ(sensor.memory[9], 10);
  EXPECT_EQ(send(teds, kControlReadTEDSMemory, packed(kChannel, 10u, 128u), 10).out, packed(kData, u16{0x0A09}));
  EXPECT_EQ(send(teds, kControlReadTEDSROM, packed(kChannel), 8).out, packed(sensor.rom));
  EXPECT_EQ(send(teds, kControlIsTEDSApplicationRegisterLocked, packed(kChannel), 4).out, packed(0u));
  // This one code both stores its eight data bytes in the application register and locks it: the
  // flag reads 0 before and 1 after, and the register then reads back kData.
  send(teds, kControlLockTEDSApplicationRegister, packed(kChannel, kData));
  EXPECT_EQ(send(teds, kControlIsTEDSApplicationRegisterLocked, packed(kChannel), 4).out, packed(1u));
  EXPECT_EQ(send(teds, kControlReadTEDSApplicationRegister, packed(kChannel), 8).out, packed(kData));

  EXPECT_EQ(send(teds, kControlReadTEDSROM, packed(kChannel + 1), 8).status.getCode(), kTEDSNotDetected);
  // Three bytes are too few for the four-byte flag, which gives a warning here. A ROM read with
  // room for 7 of its 8 bytes gets kBadState in the table below.
  EXPECT_EQ(send(teds, kControlIsTEDSApplicationRegisterLocked, packed(kChannel), 3).status.getCode(),
            kEndOfBufferWarning);
}

TEST_F(GorskTEDS, RefusesShortBlocksAndOtherCodesWithoutTouchingTheModule) {
  constexpr char kSizes[] = "tChannelInterfaceSupervisorSpecializations";
  constexpr char kBlocks[] = "tParameterBlockValidateHelper";
  // Several rows miss a limit by one: a read of 9 bytes has room for 8, a write of 5 carries 4,
  // and the lock block has 11 of its 12 bytes. The other write row has the length 0xFFFFFFF7.
  // Adding the 12 header bytes in 32 bits would wrap to 3, which looks small enough, so the
  // refusal must not rest on that sum.
  const struct {
    u32 code;
    tBytes in;
    u32 outSize;
    i32 error;
    const char* file;
    u32 line;
  } cases[] = {
      {410, packed(kChannel, 9u, 128u), 8, kBadState, kSizes, 344},
      {410, packed(kChannel, 8u), 8, kBadState, kBlocks, 61},
      {410, packed(kChannel, 8u, 128u), 0, kBadPointer, kBlocks, 30},
      {411, packed(kChannel, 5u, 128u, 0u), 0, kBadState, kSizes, 373},
      {411, packed(kChannel, ~0u - 8, 128u), 0, kBadState, kSizes, 373},
      {412, packed(kChannel), 7, kBadState, kSizes, 401},
      {413, packed(kChannel), 7, kBadState, kSizes, 427},
      {414, tBytes(11), 0, kBadState, kSizes, 452},
      {415, {}, 4, kBadPointer, kBlocks, 30},
      {416, {}, 0, kNotSupported, "tChannelInterfaceSupervisor", 217},
  };
  for (const auto& row : cases) {
    EXPECT_THAT(send(teds, row.code, row.in, row.outSize).status, FailsAt(row.error, row.file, row.line));
  }
  // Checked once after the loop, so a write by any row in the 0x1000 bytes from kModule fails it.
  // Reads are not looked at.
  EXPECT_THAT(board.writes({kModule, 0x1000}), IsEmpty());
}

TEST_F(GorskTEDS, TakesNoActionOfTheTask) {
  // Each still reaches the channels before it is refused.
  for (const u32 code : {1u, 4100u, 2u, 3u, 4101u, 4u}) {
    // This is the place that also refuses the unknown code 416, so the task's actions get the same
    // answer as a code that does not exist.
    EXPECT_THAT(send(teds, code).status, FailsAt(kNotSupported, "tChannelInterfaceSupervisor", 217)) << code;
  }
}

}  // namespace
}  // namespace host
