/*
 * Drives the whole driver through numbered control codes against a modelled board, then checks
 * status codes, reply bytes, recorded register accesses and the model's own state. A failed load
 * does not make the open fail as such: it is kept as a load failure, which later reservations and
 * the load-failure query report until something clears it. Tests therefore open the device, change
 * the model or mark the device failed, and ask again. Two tests near the end swap in a driver that
 * builds no resources, to vary the storage result and the version limit or to watch an FPGA image
 * go out. Model changes, observers and recorded accesses last across calls, so the order of steps
 * within a test matters.
 */
#include <qel/krx9/resource_names.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "drivers/base/driver.h"
#include "drivers/parts/controller_input.h"
#include "frame/device_codes.h"
#include "model/accessories/port.h"
#include "model/bridge/boot_control.h"
#include "model/bridge/fpga_configuration.h"
#include "model/modules/common_block.h"
#include "model/recipes/chips.h"
#include "model/serial/spi_flash.h"
#include "platform/hosted/kernel/registry.h"
#include "platform/hosted/krx9/recorders.h"
#include "storage/content/content_map.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using namespace nResourceNames;
using nPimbrelResourceNames::kKernelTransferResourceName;
using testing::ElementsAre;
using testing::ElementsAreArray;

// These names are the origins that FailsAt compares, together with a line in the driver's source.
// Moving code in the driver therefore changes the numbers expected here.
constexpr char kDriver[] = "tPXIe_VXDriver";
constexpr char kChannels[] = "ChannelInterface";
// The version the modelled FPGA reports by default, and in effect the lowest one this module
// accepts: one less is refused as too old.
constexpr u32 kVersion = 0x10021116;

class DriverBase : public tDeviceFixture {
 protected:
  DriverBase() : tDeviceFixture("8562") {}

  /// Opens, and answers what a task is then told.
  i32 loadOutcome() {
    // The open itself succeeds even when the load failed, so its result says little. The
    // load-failure query and a reservation must give the same code, and that code is the outcome.
    EXPECT_EQ(open(), kSuccess);
    EXPECT_EQ(codeOf(kGetLoadFailure), reservation(kChannels));
    return reservation(kChannels);
  }

  // References into the board, not copies: a change made through them is what the driver meets at
  // its next access.
  model::tCommonBlock& fpga = board.get<model::tCommonBlock>();
  model::tSPIFlash& flash = board.get<model::tSPIFlash>();
  model::tAccessoryPort& port = board.get<model::tAccessoryPort>();
};

TEST_F(DriverBase, AnswersWhatTheDeviceIs) {
  module.node().setProperty(kDeviceLocationProperty, 7);
  ASSERT_EQ(open(), kSuccess);
  // Changed after the open and still found in the version answer below, so that value is read when
  // it is asked for and not kept from the open.
  fpga.oldestCompatibleVersion = 5;
  const std::pair<u32, tBytes> answers[] = {
      {kGetDeviceID, packed(0x3A479E5Bu)},          {kIsSimulated, packed(0u)},           {kGetLocation, packed(7u)},
      {kGetFPGAVersions, packed(kVersion, 5u, 0u)}, {kGetAccessoryLines, packed(0u, 1u)}, {12, {}}};
  for (const auto& [code, answer] : answers) {
    // The output block is exactly as long as the expected answer, so success also shows that this
    // size is enough. Code 12 is accepted and answers nothing.
    EXPECT_EQ(codeOf(code, {}, answer.size()), kSuccess) << code;
    EXPECT_EQ(reply, answer) << code;
  }
}

TEST_F(DriverBase, RefusesUnknownCodesAndShortBlocks) {
  // These run on a device that is not open yet. An open with no value block is refused for its
  // block, while the next two codes are refused for the device's state.
  EXPECT_THAT(control(kOpenWithValue), FailsAt(kBadState, kDriver, 243));
  EXPECT_THAT(control(kSoftReset), FailsAt(kDeviceNotAvailable, kDriver, 452));
  EXPECT_THAT(control(kCommitAccessoryCache), FailsAt(kDeviceNotAvailable, kDriver, 452));
  for (const u32 code : {0, 4, 40, 50, 57, 84}) EXPECT_THAT(control(code), FailsAt(kNotSupported, kDriver, 431));

  struct tCase {
    u32 code;
    tBytes in;
    size_t outSize;
    // Most refusals share the code kBadState, so the line is what shows which check refused the
    // block.
    u32 line;
  };
  const auto expectRefused = [&](std::initializer_list<tCase> cases) {
    for (const auto& [code, in, outSize, line] : cases) {
      EXPECT_THAT(control(code, in, outSize), FailsAt(kBadState, kDriver, line)) << code;
    }
  };
  ASSERT_EQ(open(), kSuccess);
  // Blocks are one byte short or long, or carry a count that does not match their data. The count
  // 0xFFFFFFFC guards against wrapping: added to the six header bytes in 32 bits it gives 2, which
  // a ten-byte block would seem to satisfy. Code kSetLoadFailure takes exactly four bytes, so five
  // are refused too.
  expectRefused({{kGetDeviceID, {}, 3, 279},
                 {kGetFPGAVersions, {}, 11, 1471},
                 {kSetLoadFailure, tBytes(5), 0, 390},
                 {kReadAccessoryEEPROM, tBytes(5), 4, 1276},
                 {kReadAccessoryEEPROM, packed(u16{0}, 5u), 4, 1283},
                 {kWriteAccessoryEEPROM, packed(u16{0}, 0xFFFFFFFCu, 0u), 0, 1317},
                 {kWriteAccessoryRegisters, packed(u16{0}, 2u, u8{0}), 0, 1249},
                 {kWriteAccessoryRegisters, packed(u16{0}, 0xFFFFFFFCu, 0u), 0, 1249},
                 {kWriteAccessoryCache, packed(u16{0}, 1u, u8{0}), 0, 1351},
                 // The storage of a healthy device is out of reach.
                 {kQueryStorageSection, packed(0u), 8, 1524},
                 {kReadStorage, packed(0u, 1u), 1, 1564},
                 {kWriteStorage, packed(0u, 1u, u8{0}), 0, 1648},
                 {kEraseStorage, packed(0u, 1u), 0, 1608}});
  // Marking the device failed opens the storage codes, so the same codes now get as far as their
  // length checks. For the write, eight header bytes plus 0xFFFFFFFA wrap to 2 in 32 bits, and the
  // block must still be refused.
  control(kMarkFailed);
  expectRefused({{kReadStorage, packed(0u, 2u), 1, 1572},
                 {kWriteStorage, packed(0u, 0xFFFFFFFAu, 0u), 0, 1656},
                 {kEraseStorage, tBytes(9), 0, 1608}});
}

// The framework sends bare numbers: each code here is typed as the number it is, not by its name.
TEST_F(DriverBase, ServesTheFrameworksCodesByTheirNumbers) {
  EXPECT_THAT(control(1), FailsAt(kDeviceNotAvailable, kDriver, 452));  // a soft reset needs an open device
  EXPECT_THAT(control(70), FailsAt(kBadPointer, "tBrisaDriver", 1079));
  EXPECT_EQ(codeOf(71), kSuccess);
  EXPECT_THAT(control(83), FailsAt(kBadState, kDriver, 424));

  // The block holds the open value, here 1. The driver keeps it past the close below, which is why
  // code 3 can open again without a block.
  ASSERT_EQ(codeOf(8, packed(1u)), kSuccess);
  EXPECT_EQ(reservation(kChannels), kSuccess);
  EXPECT_EQ(codeOf(16), kSuccess);
  EXPECT_EQ(codeOf(1), kSuccess);
  EXPECT_EQ(codeOf(63), kSuccess);
  // Marked failed, the device refuses a soft reset; a reboot clears the mark.
  EXPECT_EQ(codeOf(67), kSuccess);
  EXPECT_THAT(control(63), FailsAt(kDeviceFailed, "tDriverLoadFailureResourcePool", 89));
  EXPECT_THAT(control(1), FailsAt(kDeviceFailed, kDriver, 457));
  EXPECT_EQ(codeOf(60), kSuccess);
  EXPECT_EQ(reservation(kChannels), kSuccess);
  EXPECT_EQ(codeOf(1), kSuccess);

  // After a close the name is simply not found. That differs from a failed load, where the
  // reservation reports the stored failure.
  EXPECT_EQ(codeOf(2), kSuccess);
  EXPECT_EQ(reservation(kChannels), kResourceNotFound);
  EXPECT_EQ(codeOf(3), kSuccess);  // with the open value kept from before
  EXPECT_EQ(reservation(kChannels), kSuccess);
}

TEST_F(DriverBase, BeforeTheOpenOnlyTheCodesThatCheckNoStateAnswer) {
  board.clearRecord();
  // Well-formed blocks: the state is what refuses them.
  const std::tuple<u32, tBytes, size_t> checked[] = {{kReadAccessoryEEPROM, packed(u16{0}, 1u), 1},
                                                     {kWriteAccessoryEEPROM, packed(u16{0}, 1u, u8{7}), 0},
                                                     {kReadAccessoryRegisters, packed(u16{0}, 1u), 1},
                                                     {kWriteAccessoryRegisters, packed(u16{0}, 1u, u8{7}), 0},
                                                     {kReadAccessoryCache, packed(u16{0}, 1u), 1},
                                                     {kWriteAccessoryCache, packed(u16{0}, 1u), 1},
                                                     {kInvalidateAccessoryCache, {}, 0},
                                                     {kGetAccessoryLines, {}, 8}};
  for (const auto& [code, in, outSize] : checked) {
    EXPECT_THAT(control(code, in, outSize), FailsAt(kDeviceNotAvailable, kDriver, 452)) << code;
  }
  // Refusal must come before any register is touched, since nothing has been set up yet to reach
  // the hardware.
  EXPECT_THAT(board.accesses(), testing::IsEmpty());

  const std::pair<u32, tBytes> answers[] = {{kGetDeviceID, packed(0x3A479E5Bu)}, {kIsSimulated, packed(0u)}};
  for (const auto& [code, answer] : answers) {
    EXPECT_EQ(codeOf(code, {}, answer.size()), kSuccess) << code;
    EXPECT_EQ(reply, answer) << code;
  }
}

TEST_F(DriverBase, HandsTheLibraryEachCountersOwnStream) {
  ASSERT_EQ(open(), kSuccess);
  const auto& counter = hosted::recordOf(get<iCounterResource>(kCounterResource, 2));
  // Counter 2 works with stream 3, so the two indexes differ by one. The transfer resource
  // numbered 3 must then hold the very channel that the counter's bus returns for 3.
  EXPECT_EQ(counter.transfer, (tTransferDescriptor{3, 0, 3, 0, 0, 256, 0x80, 1, 0xFFFFFFFF, 2}));
  EXPECT_EQ(counter.transferSize, 512u);
  EXPECT_EQ(counter.pll, &get<iPLLPrimitive>(kPLLResource));
  tStatus2 status;
  EXPECT_EQ(hosted::recordOf(get<iKernelTransferResource>(kKernelTransferResourceName, 3)).dmaChannel,
            counter.bus->getDMAChannel(3, status));

  // Window addresses are absolute, so the expected values start from the node's own base address.
  // The two stream windows differ in block offset and in the fields after it, which catches a
  // mix-up between subsystems.
  const u64 bar = module.node().barAddress();
  const auto window = [&](const char* name, i32 n) { return hosted::recordOf(get<iMappedIOResource>(name, n)); };
  using hosted::tMappedIORecord;
  EXPECT_EQ(window(kSubsystemWithStreamCircuitMappedIO, 3),
            (tMappedIORecord{bar + 0x2B000, 0x1000, {1, 0xC00, 0x40}, 0xC, 1}));
  EXPECT_EQ(window(kSubsystemWithStreamCircuitMappedIO, 0),
            (tMappedIORecord{bar + 0x3D000, 0x1000, {1, 0xC00, 0x90}, 0x4, 1}));
  EXPECT_EQ(window(kDMAMappedIO, 0), (tMappedIORecord{bar + 0x4000, 0x1000, {0, 0, 0x1000}, 0, 0}));
  EXPECT_THAT(hosted::recordOf(get<iTriggerFilterLineResource>(kTriggerFilterLineResource)),
              ElementsAre(0x0800005D, 0x0800005F));
  EXPECT_EQ(reservation(kFREQOUTResource), kSuccess);

  EXPECT_EQ(close(), kSuccess);
  // The record is not cleared in this test, so it spans the whole session: the open writes the
  // eleven low bits, and the close writes the same eleven bits shifted up by 16.
  EXPECT_THAT(board.writesTo(0x20078), ElementsAre(0x7FF, 0x7FF0000));
  EXPECT_FALSE(module.node().isInterruptConnected());
}

TEST_F(DriverBase, ChecksTheFPGAVersion) {
  // Closes again after each try, so that the next pair of versions is judged by a fresh open.
  const auto outcome = [&](u32 loaded, u32 oldest) {
    fpga.version = loaded;
    fpga.oldestCompatibleVersion = oldest;
    const i32 code = loadOutcome();
    EXPECT_EQ(close(), kSuccess);
    return code;
  };
  EXPECT_EQ(outcome(kVersion + 1, kVersion), kSuccess);
  // This pair breaks both rules: the loaded version is below the driver's minimum, and the oldest
  // version the FPGA supports is above the driver's. Too new is the answer that wins.
  EXPECT_EQ(outcome(kVersion - 1, kVersion + 1), kFPGATooNew);
  EXPECT_EQ(outcome(kVersion - 1, 0), kFPGATooOld);
  // Given while the device is closed, the setting holds for the next open, and the pair that was
  // refused just above now loads.
  control(kSkipVersionCheck, packed(1u));
  EXPECT_EQ(outcome(kVersion - 1, 0), kSuccess);
}

TEST_F(DriverBase, TheRegistryCanSwitchTheVersionCheckOff) {
  hosted::setRegistryValue(hosted::parametersKey(), u"IgnoreFPGAVersion", 1);
  // Version 0 was refused as too old elsewhere in these tests, so a successful load here comes
  // from the registry value.
  fpga.version = 0;
  EXPECT_EQ(loadOutcome(), kSuccess);
}

TEST_F(DriverBase, AModuleWithoutAUsableFPGACanStillHaveItsStorageRead) {
  // Checks the state that a failed load must leave: self-test and soft reset repeat the failure
  // and no interrupt is connected, yet storage reads and section queries work. It closes at the
  // end so the next cause starts from a new open.
  const auto expectRepairable = [&](i32 failure) {
    EXPECT_EQ(loadOutcome(), failure);
    EXPECT_EQ(codeOf(kSelfTest), failure);
    EXPECT_FALSE(module.node().isInterruptConnected());
    EXPECT_EQ(codeOf(kReadStorage, packed(0x20u, 8u), 8), kSuccess);
    EXPECT_EQ(reply, flash.contents(0x20, 8));
    EXPECT_EQ(codeOf(kQueryStorageSection, packed(kCalibrationSection), 8), kSuccess);
    // Just the first four of the eight answer bytes are compared.
    EXPECT_EQ(tBytes(reply.begin(), reply.begin() + 4), packed(184u));
    EXPECT_EQ(codeOf(kSoftReset), failure);
    EXPECT_EQ(close(), kSuccess);
  };
  fpga.version = 0;
  expectRepairable(kFPGATooOld);
  // The version is still 0 from the case before, so this also shows that an unconfigured FPGA is
  // reported ahead of a version that is too old.
  board.get<model::tFPGAConfigurationEngine>().configured = false;
  expectRepairable(kFPGANotConfigured);
}

TEST_F(DriverBase, ABlankFlashCanBeRewrittenAndASoftResetThenRecovers) {
  tBytes image = model::tStoreContents(model::tStoreFamily::kBrisa).build();
  // The description is enough to lose: the regions behind it stay.
  const tBytes description(image.begin(), image.begin() + 0x100);
  std::fill_n(image.begin(), description.size(), model::kErased);
  flash.replaceContents(image);
  EXPECT_LT(loadOutcome(), 0);

  // A write request is the offset, the byte count and then the data, here 0x100 bytes for offset
  // 0.
  tBytes request = packed(0u, static_cast<u32>(description.size()));
  request.insert(request.end(), description.begin(), description.end());
  EXPECT_EQ(codeOf(kEraseStorage, packed(0x300000u, 0x10000u)), kSuccess);
  EXPECT_EQ(codeOf(kWriteStorage, request), kSuccess);
  EXPECT_TRUE(flash.isProtected());
  // The soft reset loads again and finds the description restored. Where the cause of the failure
  // is still present, the same code returns the failure instead.
  EXPECT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_EQ(reservation(kChannels), kSuccess);
}

// A write that fails inside the part still ends in idle mode, which write-protects the flash again.
TEST_F(DriverBase, AStorageWriteThatFailsStillLeavesTheFlashProtected) {
  ASSERT_EQ(open(), kSuccess);
  control(kMarkFailed);
  // Set after the open, so that loading is not disturbed and the write is what meets the dead
  // byte.
  flash.deadByte = 0x300000;
  EXPECT_EQ(codeOf(kWriteStorage, packed(0x300000u, 1u, u8{0})), kStorageCorrupt);
  EXPECT_TRUE(flash.isProtected());
  // A read that works right after the failed write shows that the storage path was left usable,
  // not just protected.
  EXPECT_EQ(codeOf(kReadStorage, packed(0x20u, 8u), 8), kSuccess);
  EXPECT_EQ(reply, flash.contents(0x20, 8));
}

// A section query is a read: it is answered from the storage's description, and the flash is not taken out of its
// write protection for it.
TEST_F(DriverBase, ASectionQueryOfAFailedDeviceSendsTheFlashNothing) {
  fpga.version = 0;
  EXPECT_EQ(loadOutcome(), kFPGATooOld);
  // Armed after the load has finished, so the load's own flash traffic does not count. The next
  // command sent to the flash would cut its power, which the check below looks for.
  flash.cutPowerAfter(1);
  EXPECT_EQ(codeOf(kQueryStorageSection, packed(kCalibrationSection), 8), kSuccess);
  EXPECT_EQ(tBytes(reply.begin(), reply.begin() + 4), packed(184u));
  EXPECT_TRUE(flash.hasPower()) << "a command went to the flash";
  flash.restorePower();
}

TEST_F(DriverBase, WithoutAnOpenValueNothingIsBuiltAndNoRepairPretendsToWork) {
  EXPECT_EQ(codeOf(kOpen), kSuccess);
  EXPECT_THAT(board.accesses(), testing::IsEmpty());
  // The name does not exist, yet the answer is the load failure and not kResourceNotFound: with a
  // failure stored, any name is answered by it.
  EXPECT_EQ(reservation("anything"), kOpenValueMissing);
  EXPECT_EQ(codeOf(kReadStorage, packed(0u, 1u), 1), kOpenValueMissing);
  EXPECT_EQ(codeOf(kEraseStorage, packed(0u, 1u)), kOpenValueMissing);
  // The first failure stays, and the code that offered another one is not told it.
  EXPECT_EQ(codeOf(kSetLoadFailure, packed(kFirmwareFault)), kSuccess);
  EXPECT_EQ(codeOf(kGetLoadFailure), kOpenValueMissing);
}

// On a device that loaded, code 81 records the failure that it is given, and a code of 0 records none.
TEST_F(DriverBase, AFailureGivenToAHealthyDeviceIsRecorded) {
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(codeOf(kSetLoadFailure, packed(i32{kSuccess})), kSuccess);
  EXPECT_EQ(reservation(kChannels), kSuccess);
  EXPECT_EQ(codeOf(kSetLoadFailure, packed(kFirmwareFault)), kSuccess);
  EXPECT_EQ(reservation(kChannels), kFirmwareFault);
  // The origin is the pool that holds the failure and not the driver, because the query goes
  // through the same refusal as a reservation.
  EXPECT_THAT(control(kGetLoadFailure), FailsAt(kFirmwareFault, "tDriverLoadFailureResourcePool", 89));
}

TEST_F(DriverBase, OnlyTheUnspecificFailureCanBeReplacedAndOnlyARebootClearsIt) {
  ASSERT_EQ(open(), kSuccess);
  control(kMarkFailed);
  // The unspecific mark is refused by the driver itself. Once a specific code has replaced it, the
  // same request is refused by the failure pool, hence the different origin further down.
  EXPECT_THAT(control(kSoftReset), FailsAt(kDeviceFailed, kDriver, 457));
  control(kSetLoadFailure, packed(kFirmwareFault));
  // The request succeeds although the offered code is dropped, so a caller cannot tell from the
  // status whether its code was taken.
  EXPECT_EQ(codeOf(kSetLoadFailure, packed(kBadMode)), kSuccess);
  EXPECT_EQ(reservation(kChannels), kFirmwareFault);
  EXPECT_THAT(control(kSoftReset), FailsAt(kFirmwareFault, "tDriverLoadFailureResourcePool", 89));

  EXPECT_EQ(codeOf(kResetWithReboot), kSuccess);
  EXPECT_EQ(reservation(kChannels), kSuccess);
}

TEST_F(DriverBase, AFailureReplacedByZeroRefusesTasksWithoutACode) {
  ASSERT_EQ(open(), kSuccess);
  control(kMarkFailed);
  control(kSetLoadFailure, packed(kSuccess));
  tStatus2 status;
  // The stored code is now 0 but the device still counts as failed. Whoever reserves must check
  // the pointer, since the failure query reports success; the self-test is what still shows an
  // error.
  EXPECT_EQ(find(kChannels, 0, status), nullptr);
  EXPECT_EQ(codeOf(kGetLoadFailure), kSuccess);
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
}

TEST_F(DriverBase, AFailedRebootLeavesTheDeviceClosedAndOpenable) {
  ASSERT_EQ(open(), kSuccess);
  auto& boot = board.get<model::tBootControl>();
  boot.neverFinishesLoading = true;
  EXPECT_LT(codeOf(kResetWithReboot), 0);
  // The reboot closes the device first and does not reopen it when loading fails, so the self-test
  // finds no open device.
  EXPECT_EQ(codeOf(kSelfTest), kDeviceNotAvailable);
  // The loading flag stays set. Putting the boot state back is enough for an ordinary open to
  // succeed.
  boot.state = 1;
  EXPECT_EQ(loadOutcome(), kSuccess);
}

TEST_F(DriverBase, AControllerThatNeverGetsReadyFailsTheOpenAndStaysALoadFailure) {
  // Holds the two lowest bits of the register at 0, so the ready condition is never met.
  board.stickLow(0x58, 3);
  EXPECT_THAT(control(kOpenWithValue, packed(1u)), FailsAt(kFPGANotConfigured, kDriver, 872));
  // The hosted clock shows that the open kept waiting for at least 20 seconds before it gave up.
  EXPECT_GE(hosted::now(), std::chrono::seconds(20));
  board.unstick(0x58);
  // The register is free again, yet the reboot repeats the recorded failure and reservations still
  // report it. The soft reset after it succeeds.
  EXPECT_EQ(codeOf(kResetWithReboot), kFPGANotConfigured);
  EXPECT_EQ(reservation(kChannels), kFPGANotConfigured);
  EXPECT_EQ(codeOf(kSoftReset), kSuccess);
}

TEST_F(DriverBase, ARebootFirstTearsDownWhatAFailedOpenLeft) {
  board.stickHigh(0x38210, ~0u);  // the channel interface never becomes idle
  ASSERT_LT(open(), 0);
  board.unstick(0x38210);
  board.clearRecord();
  // Holds how many FPGA loads had finished at the first shutdown write. It must be 0, meaning that
  // teardown came before the reboot's load. If no shutdown write is seen it stays empty, and an
  // empty optional does not equal 0, so the check fails then too.
  std::optional<u32> loadsAtShutdown;
  board.observe([&](const model::tAccess& access) {
    if (access.offset == 0x20078 && access.value == 0x7FF0000 && !loadsAtShutdown) {
      loadsAtShutdown = board.get<model::tBootControl>().loadsFinished();
    }
  });
  EXPECT_EQ(codeOf(kResetWithReboot), kSuccess);
  // The observer refers to a local of this test while the board belongs to the fixture and
  // outlives it, so it is removed before the test ends.
  board.observe({});
  EXPECT_EQ(loadsAtShutdown, 0u);
  EXPECT_EQ(reservation(kChannels), kSuccess);
}

TEST_F(DriverBase, AnOpenFirstTearsDownWhatAFailedOneLeft) {
  board.stickHigh(0x38210, ~0u);
  ASSERT_LT(open(), 0);
  board.unstick(0x38210);
  EXPECT_EQ(loadOutcome(), kSuccess);
  // One entry from the failed open, one from tearing it down, and one from the open that worked.
  // Without the middle write the second open would start over the leftovers of the first.
  EXPECT_THAT(board.writesTo(0x20078), ElementsAre(0x7FF, 0x7FF0000, 0x7FF));
}

TEST_F(DriverBase, WithoutADeviceTreeAttachSucceedsButNothingOpens) {
  tStatus2 status;
  // The switch is global to the hosted platform, so it is turned back on right after the attach,
  // before any expectation runs.
  hosted::setDeviceTreeAvailable(false);
  module.attach(status);
  hosted::setDeviceTreeAvailable(true);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(open(), kBadPointer);
  EXPECT_THAT(control(kGetLocation, {}, 4), FailsAt(kBadState, kDriver, 1499));
}

TEST_F(DriverBase, WithoutACapabilityRecordNothingIsTouched) {
  tStatus2 status;
  module.node().setProperty(kSubsystemIdentifierProperty, 0x1234);
  module.attach(status);
  // The attach already reports the unknown product. Later codes answer kBadPointer, even the
  // device ID query that otherwise works before an open.
  EXPECT_EQ(status.getCode(), kUnknownProduct);
  EXPECT_EQ(open(), kBadPointer);
  EXPECT_EQ(codeOf(kResetWithReboot), kBadPointer);
  EXPECT_EQ(codeOf(kGetDeviceID, {}, 4), kBadPointer);
  EXPECT_THAT(board.accesses(), testing::IsEmpty());
}

TEST_F(DriverBase, TheSelfTestFindsEachStuckBit) {
  ASSERT_EQ(open(), kSuccess);
  for (const u32 scratch : {0x200, 0x20004, 0x3800C}) {
    for (const u32 level : {0u, ~0u}) {
      // Bit 17 is held first at 0 and then at 1 in each of three scratch registers. A self-test
      // that wrote a single pattern would miss one of the two levels.
      board.stick(scratch, 1 << 17, level);
      EXPECT_THAT(control(kSelfTest), FailsAt(kSelfTestFailed, kDriver, 289)) << scratch;
      board.unstick(scratch);
    }
  }
  for (const u32 half : {1u, 1u << 16}) {
    // Flips the lowest bit of one 16-bit half; the same operation below restores it. Both halves
    // of the identification must therefore take part in the comparison.
    fpga.identification ^= half;
    EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
    fpga.identification ^= half;
  }
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
  // Comes last because the power state is not restored.
  port.setPowerGood(false);
  EXPECT_THAT(control(kSelfTest), FailsAt(kAccessoryAbsent, kDriver, 1167));
}

TEST_F(DriverBase, ReachesTheAccessorysRegistersAndEEPROM) {
  model::tAccessory& accessory = port.plug();
  ASSERT_EQ(open(), kSuccess);
  // Writes 1 to register 9 and 2 to register 10. Reading 10 alone must give 2, which shows that
  // the bytes go to consecutive registers.
  EXPECT_EQ(codeOf(kWriteAccessoryRegisters, packed(u16{9}, 2u, u8{1}, u8{2})), kSuccess);
  EXPECT_EQ(codeOf(kReadAccessoryRegisters, packed(u16{10}, 1u), 1), kSuccess);
  EXPECT_THAT(reply, ElementsAre(2));
  EXPECT_EQ(codeOf(kWriteAccessoryEEPROM, packed(u16{900}, 1u, u8{0x11})), kSuccess);
  EXPECT_EQ(accessory.eeprom.bytes[900], 0x11);

  // A cached write takes its bytes from the output block.
  tStatus2 status;
  module.control(kWriteAccessoryCache, status, packed(u16{900}, 1u, u8{0x22}), {0x33});
  // Before the commit the part still holds the byte from the direct write.
  EXPECT_EQ(accessory.eeprom.bytes[900], 0x11);
  EXPECT_EQ(codeOf(kCommitAccessoryCache), kSuccess);
  // Checks that the commit stored 0x33, and plants 0x44 in the part behind the cache's back. The
  // cached read below still sees 0x33 until the cache is invalidated.
  EXPECT_EQ(std::exchange(accessory.eeprom.bytes[900], 0x44), 0x33);

  const auto read = [&](u32 code) {
    control(code, packed(u16{900}, 1u), 1);
    return reply[0];
  };
  EXPECT_EQ(read(kReadAccessoryCache), 0x33);
  control(kInvalidateAccessoryCache);
  EXPECT_EQ(read(kReadAccessoryCache), 0x44);
  accessory.eeprom.bytes[900] = 0x55;
  // The cache has just been filled with 0x44, so reading 0x55 shows that the direct read goes to
  // the part.
  EXPECT_EQ(read(kReadAccessoryEEPROM), 0x55);
}

/// A family that builds nothing, and whose storage reports what a test wants.
class tBareDriver final : public tPXIe_VXDriver {
 public:
  // Closes while the overrides below are still in force: once the base class's destructor runs,
  // virtual calls no longer reach them.
  ~tBareDriver() override { closeForDestruction(); }
  using tPXIe_VXDriver::programFPGAFlash;

  // What createEEPROM reports as the storage's result at the next load.
  i32 storageOutcome = kSuccess;
  u32 minimumVersion = 0;

 private:
  void addRegisterLayouts(tStatus2& status) override { chipset_.addLayout(kControllerInputLayout, status); }
  // Fixed, so the outcome of the version check depends on minimumVersion alone, whose default of 0
  // accepts it.
  u32 getFPGAVersion(tStatus2&) override { return kVersion; }
  u32 getMinimumFPGAVersion(tStatus2&) override { return minimumVersion; }
  void createEEPROM(tStatus2&) override { storageStatus_ = storageOutcome; }
  void createResources(tStatus2&) override {}
  void createResourcePools(tStatus2&) override {}
  void createRoutables(tStatus2&) override {}
  void destroyResources(tStatus2&) override {}
};

TEST_F(DriverBase, TheStorageMayWarnOrAskForANewerFPGA) {
  tBareDriver driver;
  tStatus2 status;
  driver.attach(module.guid, module.node().handle(), status);
  driver.storageOutcome = kHardwareTimeoutWarning;
  driver.minimumVersion = kVersion;
  u32 openValue = 1;
  tDelegatingControlParameterBlock in(&openValue, sizeof openValue);
  driver.control(kOpenWithValue, &in, nullptr, status);
  // A storage warning is carried into the open's status but does not stop the load: the PLL
  // resource can be reserved, and it comes from the base class since this family builds none.
  EXPECT_THAT(status, FailsAt(kHardwareTimeoutWarning, kDriver, 749));
  EXPECT_EQ(reservation(kPLLResource), kSuccess);

  driver.minimumVersion = kVersion + 1;
  // The status still holds the warning; an error may replace a warning, so kFPGATooOld shows. The
  // soft reset must ask for the minimum version again for this to happen.
  driver.control(kSoftReset, nullptr, nullptr, status);
  EXPECT_EQ(status.getCode(), kFPGATooOld);
}

TEST_F(DriverBase, AnFPGAImageGoesOutInOneFramedConversation) {
  tBareDriver driver;
  tStatus2 status;
  driver.attach(module.guid, module.node().handle(), status);
  board.clearRecord();
  driver.programFPGAFlash(tBytes{1, 2, 3, 4, 5, 6, 7, 8, 9}, status);
  ASSERT_EQ(status.getCode(), kSuccess);

  constexpr u32 kPorts = 0x400;
  constexpr u32 kSelect = model::kControllerBase + 0xE0;
  // Port 3 in FPGA mode and selected; the engine started for the image and its seven command words.
  std::vector<testing::Matcher<model::tAccess>> expected = {
      W32(kPorts + 0x114, 0x1000), W32(kPorts + 0x110, 0x300), W32(kPorts + 0x44, 1), W32(kPorts + 0x58, 9 + 28),
      W32(kPorts + 0x40, 1),
      // The select line is driven by software from here on.
      W8(model::kControllerBase + 0xBD, 16), W16(model::kControllerBase + 0xA4, 8)};
  const auto command = [&](u32 word) {
    // The word is swapped so that its highest byte leaves first: 0x80000F00 goes out as 80, 00,
    // 0F, 00. The select line is low just for the length of the command.
    expected.insert(expected.end(), {W16(kSelect, 0), W32(kPorts + 0x60, __builtin_bswap32(word)), W16(kSelect, 8)});
  };
  for (const u32 word : {0x80000F00u, 0x80000C00u, 0x80003500u, 0x061F0000u, 0x05000000u}) command(word);
  // Nine bytes go out as one 64-bit write and one 8-bit write. The select line stays low across
  // both, so the flash sees one unbroken image.
  expected.insert(expected.end(),
                  {W16(kSelect, 0), W64(kPorts + 0x60, 0x0807060504030201), W8(kPorts + 0x60, 9), W16(kSelect, 8)});
  for (const u32 word : {0x7B000000u, 0x80000E00u}) command(word);
  // The bus is built on the way; what counts is the port block and the trigger block, in one log.
  model::tAccesses conversation = board.writes();
  std::erase_if(conversation, [&](const model::tAccess& access) {
    return !model::tWindow{kPorts, 0x200}.contains(access.offset) &&
           !model::tWindow{model::kControllerBase, 0x107}.contains(access.offset);
  });
  EXPECT_THAT(conversation, ElementsAreArray(expected));
}

TEST_F(DriverBase, AnFPGAImageIsFramedByItsCommandsEvenAfterAWriteThatFailed) {
  auto& engine = board.get<model::tFPGAConfigurationEngine>();
  const tBytes image = {1, 2, 3, 4};
  tBareDriver driver;
  tStatus2 status;
  driver.attach(module.guid, module.node().handle(), status);
  // The first attempt times out while waiting for the engine.
  engine.neverReady = true;
  driver.programFPGAFlash(image, status);
  EXPECT_EQ(status.getCode(), kTransferTimeout);

  // The error must be released first, since a status that holds one keeps it and the second
  // attempt could not report success.
  releaseStatus2(status);
  engine.neverReady = false;
  driver.programFPGAFlash(image, status);
  EXPECT_EQ(status.getCode(), kSuccess);
  // Five commands, the image and two closing commands make 20 + 4 + 8 = 32 bytes. Nothing from the
  // failed attempt precedes them.
  EXPECT_EQ(engine.received(), (tBytes{0x80, 0, 0x0F, 0, 0x80, 0, 0x0C, 0, 0x80, 0, 0x35, 0, 0x06, 0x1F, 0,    0,
                                       0x05, 0, 0,    0, 1,    2, 3,    4, 0x7B, 0, 0,    0, 0x80, 0,    0x0E, 0}));
  EXPECT_THAT(board.writesTo(0x200BD), ElementsAre(16));
  // The record covers both attempts, yet 16 writes are what one image needs: two for each of seven
  // commands and two around the data. The failed attempt therefore never moved the select line.
  EXPECT_THAT(board.writesTo(0x200E0), ElementsAre(0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8, 0, 8));
}

// Code 81 comes on the framework's thread while a task on another one reserves: the task is told one whole code, the
// unspecific one until the replacement and the given one from then on.
using DriverBaseThreaded = DriverBase;

TEST_F(DriverBaseThreaded, AFailureGivenWhileATaskReservesReachesItWhole) {
  ASSERT_EQ(open(), kSuccess);
  control(kMarkFailed);
  // Lets both threads start together, so that reservations and the replacement overlap.
  std::barrier meet(2);
  std::atomic<bool> given = false;
  std::vector<i32> told;
  std::thread task([&] {
    meet.arrive_and_wait();
    // Until the new code comes, and at the latest with a reservation that began once it had been given.
    for (bool late = false; !late && (told.empty() || told.back() == kDeviceFailed);) {
      // Read before the reservation, not after it: if the flag is already set here, the
      // reservation that follows began after the new code was given and must report it.
      late = given;
      told.push_back(reservation(kChannels));
    }
  });
  meet.arrive_and_wait();
  EXPECT_EQ(codeOf(kSetLoadFailure, packed(kFirmwareFault)), kSuccess);
  given = true;
  // The vector has no lock, so it may be read here just because the other thread has ended.
  task.join();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), kFirmwareFault);
  for (const i32 code : told) EXPECT_THAT(code, testing::AnyOf(kDeviceFailed, kFirmwareFault));
}

// Of the modules' storage only the resampling modules' flash erases for code 75, whole 64 KB blocks in write mode.
class DriverBaseResamplingStorage : public tDeviceFixture {
 protected:
  DriverBaseResamplingStorage() : tDeviceFixture("8673") {}
};

TEST_F(DriverBaseResamplingStorage, AnEraseOfAFailedDeviceErasesItsBlocksAndProtectsTheFlashAgain) {
  ASSERT_EQ(open(), kSuccess);
  control(kMarkFailed);
  auto& flash = board.get<model::tSPIFlash>();
  // Drops what the open itself did, so that the list below holds the erase alone.
  flash.operations.clear();
  EXPECT_EQ(codeOf(kEraseStorage, packed(0x300000u, 0x10000u)), kSuccess);
  // The range is 0x10000 bytes long and starts on a multiple of that, so it is exactly one block
  // and one operation.
  EXPECT_THAT(flash.operations, ElementsAre(model::tSPIFlash::tOperation{0xD8, 0x300000, 0x10000}));
  EXPECT_TRUE(flash.isProtected());
}

}  // namespace
}  // namespace nQelVarnel100
