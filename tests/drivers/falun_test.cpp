/*
 * Tests one driver against a simulated board, judging it by the register accesses that the board
 * records, the codes that calls return and the resources that tasks can reserve. A test plants
 * calibration or a fault in the board's models, then sends control codes or walks a task with its
 * supervisors through its states. Checks of a register window list the writes in order, with
 * offsets from that window's start, so an extra or reordered write fails as surely as a wrong
 * value. Values that the driver still holds in its caches are read from its register maps instead.
 */
#include <qel/krx9/resource_names.h>

#include "drivers/resampling/falun_driver.h"
#include "host/engine_input.h"
#include "host/text.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/shared_errors.h"
#include "model/serial/spi_flash.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "tests/drivers/dynamic_signal_fixture.h"

namespace host {
namespace {

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kReadPowerSupplyFaults = 77;
constexpr u32 kOverrideLeds = 78;
constexpr u32 kSetLedParameter = 79;

using namespace nDriverControl;
using testing::ElementsAre;
using testing::IsEmpty;

// Naming maps_ through a derived class is allowed even where the member is protected. The pointer
// belongs to the class that declares maps_, so it applies to a tFalunDriver, which is no
// tMapAccess.
struct tMapAccess : tEngineFamilyDriver<tFalunModuleRegMaps> {
  static constexpr auto kMaps = &tMapAccess::maps_;
};
// The same route to the driver's pointer to its capabilities, which the single-output test also
// uses to put another record in its place.
struct tCapsAccess : tPXIe_VXDriver {
  static constexpr auto kCaps = &tCapsAccess::caps_;
};

// Leaves the opening to the test, so that flash contents or a fault can be in place first.
class Falun : public tDynamicSignalFixture {
 protected:
  // Counted from the module window's start: front-end register 0x30 lies at 0x040 + 0x30 = 0x070.
  static constexpr u32 kFrontEnd = 0x040;
  // Ends just after the 32-bit register at 0x30, since 0x30 + 4 = 0x34.
  static constexpr u32 kFrontEndSize = 0x34;

  Falun() : tDynamicSignalFixture("8671") {}

  // Replaces the flash contents with new ones built around the section. Call it before the open,
  // which is when the driver loads its calibration.
  void storeCalibration(const model::tImage& section) {
    model::tStoreContents contents(model::tStoreFamily::kResampling);
    contents.data[model::kSecondCalibrationKey] = section;
    board.get<model::tSPIFlash>().replaceContents(contents.build());
  }
};

class OpenFalun : public Falun {
 protected:
  OpenFalun() {
    // A fatal assertion returns from its function, which GoogleTest does not support in a
    // constructor, so a failed open is reported and the test body still runs.
    EXPECT_EQ(open(), kSuccess);
    // Without this, the exact write lists in the tests would begin with the writes of the open.
    board.clearRecord();
  }
};

TEST_F(Falun, OpenPreparesTheOutputsWithTheirCalibrationFromFlash) {
  // The shortest section that serves two outputs: the second record starts at 182 and holds two
  // 32-bit words, and 182 + 8 = 190.
  model::tImage section(190);
  // Extra high bits show the width of each field: the first word is cut to 23 bits, 0xFF912345 to
  // 0x112345, and the second to 24 bits, 0xFFABCDEF to 0xABCDEF.
  model::place(section, 134, packed(u32{0xFF912345}, u32{0xFFABCDEF}));
  model::place(section, 182, packed(u32{0x400001}, u32{0x000002}));
  storeCalibration(section);
  tFalunDriver driver;
  driver.attach(module.guid, module.node().handle(), status);
  driver.control(kOpen, nullptr, nullptr, status);
  ASSERT_EQ(status.getCode(), kSuccess);

  // One bit for each output: 3 covers outputs 0 and 1, and a single output gives 1.
  EXPECT_THAT(writes(kFrontEnd, kFrontEndSize), ElementsAre(W32(0x30, 3)));
  EXPECT_THAT(writes(0x180, 0x10), ElementsAre(W32(0x00, 3), W32(0x0C, 8), W32(0x0C, 1)));
  EXPECT_THAT(writes(0x020, 0x20), ElementsAre(W32(0, 0xFFFFFFFF), W32(4, 0xFFFFFFFF), W32(8, 0xFFFFFFFF)));
  // From the opening command to the closing one: the opening's read-back, the enabling of its completion with its
  // read-back, and the posting read of the module window (status register at 0) that follows the cached words.
  const model::tAccesses accesses = board.accesses({kModule, 0x3010});
  const auto find = [&](const tAccessMatcher& matcher) {
    return std::ranges::find_if(accesses,
                                [&](const model::tAccess& access) { return testing::Value(access, matcher); });
  };
  const auto opening = find(W32(0x18C, 8));
  const auto closing = find(W32(0x18C, 1));
  // A search without a match yields the end of the list, so a missing opening command stops the
  // test here, before a reversed range is formed.
  ASSERT_LT(opening, closing);
  EXPECT_THAT(model::tAccesses(opening, closing),
              ElementsAre(W32(0x18C, 8), R32(0x000), W32(0x1AC, 0x80000), R32(0x000), R32(0x000)));

  // The rest waits in the caches.
  tFalunAnalogInterfaceRegMap& frontEnd = (driver.*tMapAccess::kMaps)->analogInterface;
  for (const auto& [output, first, second] : {std::tuple{0u, 0x112345u, 0xABCDEFu}, {1, 0x400001, 2}}) {
    EXPECT_EQ(frontEnd.channels.at(output, status).getRegister(), 4u);
    EXPECT_EQ(frontEnd.reg024Array.at(output, status).getRegister(), first);
    EXPECT_EQ(frontEnd.reg020Array.at(output, status).getRegister(), second);
  }
}

// A record with a single output: only that output takes part in the load, and the second record is never read.
TEST_F(Falun, ARecordWithOneOutputLoadsOnlyThatOutput) {
  // The section ends exactly where the second record would begin, so a load that tried to read
  // that record would find it too short.
  model::tImage section(182);
  model::place(section, 134, packed(u32{0x112345}, u32{0xABCDEF}));
  storeCalibration(section);
  // Declared ahead of the driver so that it is destroyed after it, because the driver is left
  // pointing at this copy.
  tDeviceCaps oneOutput{};
  tFalunDriver driver;
  driver.attach(module.guid, module.node().handle(), status);
  // Copied once the driver is attached and has its capabilities, so that the output count is the
  // one difference.
  oneOutput = *(driver.*tCapsAccess::kCaps);
  oneOutput.outputCount = 1;
  driver.*tCapsAccess::kCaps = &oneOutput;
  driver.control(kOpen, nullptr, nullptr, status);
  ASSERT_EQ(status.getCode(), kSuccess);

  EXPECT_THAT(writes(kFrontEnd, kFrontEndSize), ElementsAre(W32(0x30, 1)));
  EXPECT_THAT(writes(0x180, 0x10), ElementsAre(W32(0x00, 1), W32(0x0C, 8), W32(0x0C, 1)));
  tFalunAnalogInterfaceRegMap& frontEnd = (driver.*tMapAccess::kMaps)->analogInterface;
  EXPECT_EQ(frontEnd.channels.at(0, status).getRegister(), 4u);
  EXPECT_EQ(frontEnd.reg024Array.at(0, status).getRegister(), 0x112345u);
  EXPECT_EQ(frontEnd.reg020Array.at(0, status).getRegister(), 0xABCDEFu);
  EXPECT_EQ(frontEnd.reg024Array.at(1, status).getRegister(), 0u);
  EXPECT_EQ(frontEnd.reg020Array.at(1, status).getRegister(), 0u);
}

TEST_F(Falun, AnOpenWhoseCalibrationLoadFailsPublishesNothingAndCanBeRepeated) {
  // One byte less than the 190 that two outputs need.
  storeCalibration(model::tImage(189));
  EXPECT_EQ(open(), kHardwareTimeout);
  EXPECT_THAT(writes(kFrontEnd, kFrontEndSize), IsEmpty());
  EXPECT_THAT(writes(0x180, 0x10), IsEmpty());

  storeCalibration(model::tImage(230));
  auto& completions = board.get<model::tTaskManager>(0).interrupts;
  // The section is now long enough, so the open gets further and times out waiting for this
  // completion.
  completions.withheld = model::tTaskManager::kCommit;
  EXPECT_EQ(open(), kHandshakeTimeout);
  EXPECT_EQ(hosted::publishedResourceCount(), 0u);

  completions.withheld = 0;
  // Neither failed open may leave anything that blocks this one. The reservation after it shows
  // that the resources are now published.
  EXPECT_EQ(codeOf(kOpen), kSuccess);
  EXPECT_EQ(reservation("TimebaseCal"), kSuccess);
}

// An allocation of an open fails, from the last one back. The section's buffer is among them, late, and its failure is
// not taken for a short section.
TEST_F(Falun, ACalibrationBufferThatCannotBeHadIsReportedAsSuch) {
  storeCalibration(model::tImage(190));
  // Each run has a driver and a status of its own, so one failure cannot colour the next. With n =
  // 0 nothing fails, and the run gives the number of allocations to try.
  const auto openWithFailure = [&](u64 n) {
    tStatus2 own;
    tFalunDriver driver;
    driver.attach(module.guid, module.node().handle(), own);
    const u64 before = hosted::allocationCount();
    if (n != 0) hosted::failAllocation(n);
    driver.control(kOpen, nullptr, nullptr, own);
    // Comes before the status is described, so that a failure still pending cannot strike the
    // test's own allocations.
    hosted::stopFailingAllocations();
    return std::pair{describe(own), hosted::allocationCount() - before};
  };
  const auto [clean, allocations] = openWithFailure(0);
  ASSERT_EQ(clean, "0");
  bool found = false;
  // The text holds a location besides the code, so it must follow the driver if that location
  // changes.
  for (u64 n = allocations; n > 0 && !found; --n) found = openWithFailure(n).first == "-50352 (tFalunDriver:147)";
  EXPECT_TRUE(found);
}

TEST_F(Falun, NeedsNoOpenValueButRefusesItsCodesWhileClosed) {
  // Without room for the reply the answer is kBadState; with the right four bytes the call gets as
  // far as kBadPointer, the answer of the closed device.
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u32{0})), kBadState);
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u32{0}), 4), kBadPointer);
  EXPECT_EQ(codeOf(kOverrideLeds), kBadPointer);
  EXPECT_EQ(codeOf(kSetLedParameter, packed(u32{1})), kBadPointer);
  EXPECT_EQ(codeOf(kOpen), kSuccess);
  EXPECT_EQ(codeOf(kGetLoadFailure), kSuccess);
}

TEST_F(OpenFalun, DrivesItsLeds) {
  EXPECT_EQ(codeOf(kOverrideLeds, packed(u32{1}, u32{2}, u32{3})), kSuccess);
  EXPECT_EQ(codeOf(kSetLedParameter, packed(u32{0xC5})), kSuccess);
  EXPECT_EQ(codeOf(kSetLedParameter, packed(u16{1})), kBadState);
  EXPECT_EQ(codeOf(kOverrideLeds, packed(u32{0}, u32{0})), kSuccess);
  // Three writes for four calls, as the two-byte parameter is refused. Of 0xC5 only 0x05 reaches
  // the top byte, beside the earlier 0x73, and the last override clears bit 0 alone: 0x73 becomes
  // 0x72.
  EXPECT_THAT(writesTo(0x3B0), ElementsAre(0x73, 0x05000073, 0x05000072));
}

TEST_F(OpenFalun, TheSelfTestNamesItsFaults) {
  board.get<model::tPowerSupplyMonitor>().faults = 0x10;
  EXPECT_EQ(codeOf(kSelfTest), kPowerSupplyFault);
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u32{1}), 4), kSuccess);
  EXPECT_EQ(reply, packed(u32{0x10}));
  // Passes because the read above, given 1, also cleared the fault that it reported.
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);

  board.stickHigh(kModule + 0x080, 1);
  EXPECT_EQ(codeOf(kSelfTest), kHardwareTimeout);
  // The stuck bit is still there, so the new code shows that the identification is checked before
  // it.
  board.get<model::tCommonBlock>().identification = 0x3A538673;
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
}

// The module-wide status word carries the PLL's lock and the FIFOs' shared errors; both reach the transfer of the
// output that is running.
TEST_F(OpenFalun, AFaultOfTheModuleReachesTheRunningOutputsTransfer) {
  struct tObserver : iHardwareEventObserver {
    void onError(i32 code) override { errors.push_back(code); }
    void onNotice(i32) override {}
    std::vector<i32> errors;
  };
  const std::pair<std::function<void()>, i32> faults[] = {
      {[&] { board.get<model::tClocking>().fail(model::tClocking::kLockLost); }, kPLLUnlocked},
      {[&] { board.get<model::tSharedErrors>().fail(1); }, kOutputUnderflow},
  };
  for (const auto& [fault, code] : faults) {
    SCOPED_TRACE(code);
    tTask task;
    tGeneralIdentifier identifier = module.identifier(nPimbrelResourceNames::kKernelTransferResourceName, 6);
    tMutableNumberIdentifier engine(0);
    identifier.setNextIdentifier(&engine, status);
    tResourcePool* const pool = tResourcePool::instance(status);
    auto* const transfer = objectCast<iKernelTransferResource>(pool->reserveResource(identifier, &task, status));
    // The reservation serves to get hold of the transfer object. It is given back at once so that
    // the task can reserve the transfer itself on its way to kStarted.
    pool->releaseResource(identifier, &task, status);
    ASSERT_NE(transfer, nullptr);
    tObserver observer;
    hosted::recordOf(*transfer).notifier->attach(&observer, status);

    tVibrexTimingEngineData timing = resamplingTiming({0});
    timing.timingPart.mode = timing.tailBlock.mode = 1;  // an output
    timing.timingPart.sharedErrorMask = 1;
    addEngineTiming(task, resamplingTimingSupervisorClass(), module.identifier("AOTiming", 0), timing, status);
    addSupervisor(task, outputChannelFalun(module, 0), status);
    ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
    fault();
    hosted::settle();
    EXPECT_THAT(observer.errors, testing::Contains(code));
    // The observer is local to this pass of the loop, so the notifier must let go of it before it
    // is destroyed.
    hosted::recordOf(*transfer).notifier->detach(status);
  }
}

TEST_F(OpenFalun, AnOutputIsProgrammedByItsMode) {
  struct tCase {
    i32 mode;
    u32 channelWord, fifoAdapters;
  };
  tFalunChannelConfigSettings settings = outputChannelFalun(module, 1);
  // Mode 2 comes after mode 0, whose channel word is the same 0xB, and the check below leaves that
  // register out for mode 2.
  for (const tCase& c : {tCase{0, 0xB, 4}, tCase{2, 0xB, 0}, tCase{1, 0x9, 4}}) {
    // The top byte is dropped on the way to the registers: in mode 1 the words 0xFF000011 and
    // 0xFF000019 arrive as 0x11 and 0x19.
    const u32 word = 0xFF000010 + c.mode;
    settings.data.entries[0] = {1, 2, 1, c.mode, 0, word, static_cast<i32>(word + 8)};
    ASSERT_EQ(commitAlone(settings).getCode(), kSuccess);
    EXPECT_THAT(writesTo(0x400), ElementsAre(c.fifoAdapters));
    if (c.mode != 2) {
      EXPECT_THAT(writesTo(kFrontEnd + 4), ElementsAre(c.channelWord));
    }
    EXPECT_THAT(writes(kFrontEnd + 0x20, 0x10), ElementsAre(W32(0xC, 0x10 + c.mode), W32(0x8, 0x18 + c.mode)));
  }
}

TEST_F(OpenFalun, ABadOutputRecordWritesNothingToTheFrontEnd) {
  tFalunChannelConfigSettings settings = outputChannelFalun(module, 0);
  // Each row breaks one field and leaves the others at their defaults. Channel 2 is one past the
  // last output, and mode 3 one past the last mode.
  for (const auto& [entry, code] : {std::pair<tFalunChannelEntry, i32>{{.channel = 2}, kBadOffset},
                                    {{.mode = 3}, kBadSelector},
                                    {{.switchA = 2}, kBadSelector}}) {
    settings.data.entries[0] = entry;
    EXPECT_EQ(commitAlone(settings).getCode(), code);
    EXPECT_THAT(writes(kFrontEnd, kFrontEndSize), IsEmpty());
  }
}

TEST_F(OpenFalun, TasksShareTheOutputsByChannel) {
  tTask first, same, other;
  for (const auto& [task, output] : {std::pair{&first, 0}, {&same, 0}, {&other, 1}}) {
    addOutputTiming(module, *task, output, status);
    addSupervisor(*task, outputChannelFalun(module, output), status);
  }
  EXPECT_EQ(goTo(first, kStarted).getCode(), kSuccess);
  EXPECT_TRUE(goTo(same, kReserved).isFatal());
  EXPECT_EQ(goTo(other, kStarted).getCode(), kSuccess);
}

TEST_F(OpenFalun, AReconfiguredTaskGivesBackTheOutputThatItWasGranted) {
  tTask moved, next;
  iPrimitiveSupervisor* const supervisor = addSupervisor(moved, outputChannelFalun(module, 0), status);
  ASSERT_EQ(goTo(moved, kReserved).getCode(), kSuccess);
  // The task still holds output 0 when its settings change to output 1. Going back must release
  // what was granted; a release by the new settings would leave output 0 held and the last
  // reservation refused.
  supervisor->configure(outputChannelFalun(module, 1), status);
  moved.goTo(kInitialized, status);
  moved.goTo(kReserved, status);
  ASSERT_EQ(status.getCode(), kSuccess);

  iPrimitiveSupervisor* const other = addSupervisor(next, outputChannelFalun(module, 1), status);
  EXPECT_TRUE(goTo(next, kReserved).isFatal());
  other->configure(outputChannelFalun(module, 0), status);
  EXPECT_EQ(goTo(next, kReserved).getCode(), kSuccess);
}

TEST_F(OpenFalun, TheCalibrationInputGoesUpAndDown) {
  tFalunCalAITimingEngineSettings settings = calInputFalun(module);
  settings.data.wordA = 0x123;
  settings.data.channelConfiguration = 19;
  settings.data.wordC = 17;
  settings.data.wordD = 1;
  // It asks for the module's timing engines as a whole, whatever number the settings give them.
  settings.identifiers.timingEngines.setNumber(2);
  tTask task;
  iPrimitiveSupervisor* const supervisor = addSupervisor(task, settings, status);
  EXPECT_EQ(ask(supervisor, 3233, packed(i32{17})), kBadPointer);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  // Register 0x08 carries wordA in its upper half and is built up in steps: bit 30 is added, then
  // bits 1 and 2, then bit 5, with writes to 0x10 in between.
  EXPECT_THAT(writes(kFrontEnd, kFrontEndSize),
              ElementsAre(W32(0x10, 0x100), W32(0x08, 0x01230001), W32(0x08, 0x41230001), W32(0x08, 0x41230007),
                          W32(0x10, 0x101), W32(0x08, 0x41230027), W32(0x10, 0x300)));

  board.clearRecord();
  EXPECT_EQ(ask(supervisor, 3233, packed(i32{3})), kBadState);
  EXPECT_EQ(ask(supervisor, 3234, packed(i32{2})), kBadState);
  EXPECT_EQ(ask(supervisor, 3233), kBadPointer);
  // The value is one that is accepted below; its one-byte size is what gets it refused.
  EXPECT_EQ(ask(supervisor, 3234, packed(u8{18})), kBadState);
  EXPECT_EQ(ask(supervisor, 999), kSuccess);
  EXPECT_EQ(ask(supervisor, 3233, packed(i32{17})), kSuccess);
  EXPECT_EQ(ask(supervisor, 3234, packed(i32{18})), kSuccess);
  EXPECT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  // The way down undoes register 0x08 in steps: bit 1 is cleared, bit 31 takes the place of bit
  // 30, and bit 0 goes last.
  EXPECT_THAT(writes(kFrontEnd, kFrontEndSize),
              ElementsAre(W32(0x08, 0x41230025), W32(0x10, 0x101), W32(0x08, 0x81230025), W32(0x10, 0x500),
                          W32(0x10, 0), W32(0x08, 0x81230024), W32(0x10, 1)));
}

TEST_F(OpenFalun, ACalibrationInputWhoseTimingIsRefusedHoldsNeitherOfItsResources) {
  tFalunCalAITimingEngineSettings refused = calInputFalun(module);
  refused.data.timingPart.mode = 7;  // neither an input nor an output
  tTask first, second;
  iPrimitiveSupervisor* const supervisor = addSupervisor(first, refused, status);
  ASSERT_EQ(goTo(first, kLinked).getCode(), kSuccess);
  // Straight to the supervisor, as a task would give back whatever a failed step kept.
  tStatus2 reserved;
  supervisor->reserve(reserved);
  EXPECT_EQ(reserved.getCode(), kBadSelector);
  addSupervisor(second, calInputFalun(module), status);
  // The first task still exists, so this succeeds only if the refused reserve gave back what it
  // had taken.
  EXPECT_EQ(goTo(second, kReserved).getCode(), kSuccess);
}

TEST_F(OpenFalun, TheCalibrationInputTimesOutAndKeepsOutputsOffItsEngine) {
  tTask input, output;
  addSupervisor(input, calInputFalun(module), status);
  addOutputTiming(module, output, 0, status, 1);
  board.stickHigh(kModule + 0x4C, model::bit(0));
  EXPECT_EQ(goTo(input, kCommitted).getCode(), kHandshakeTimeout);
  // The failed commit leaves the input reserved, so the output is still refused.
  EXPECT_TRUE(goTo(output, kReserved).isFatal());

  board.unstick(kModule + 0x4C);
  ASSERT_EQ(goTo(input, kStarted).getCode(), kSuccess);
  board.stickHigh(kModule + 0x4C, model::bit(17));
  EXPECT_EQ(goTo(input, kInitialized).getCode(), kHandshakeTimeout);
  // Although the way down timed out, the input gave up its reservation, and the output can now
  // have it.
  EXPECT_EQ(goTo(output, kReserved).getCode(), kSuccess);
}

}  // namespace
}  // namespace host
