/*
 * Runs the output driver of one board against models of its analog output engine, relay CPLD,
 * flash and accessory port. The first tests open the device and check what the opening writes and
 * publishes. The rest build a task from supervisors for the DACs, the transfer and the timing,
 * move it from state to state, and look at register writes, relay codes, samples and status codes.
 * Samples go in through write, which is refused until a commit, and requests go through send. The
 * tests move time on with hosted::advance, so updates can be counted exactly.
 */
#include <qel/krx9/resource_names.h>

#include "drivers/output/output_notifier.h"
#include "host/controller_output.h"
#include "model/accessories/port.h"
#include "model/controller/analog_output.h"
#include "model/modules/ilvar/cpld.h"
#include "model/recipes/output_boards.h"
#include "model/serial/spi_flash.h"
#include "model/serial/store_image.h"
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "platform/hosted/hrt/thread.h"
#include "platform/hosted/krx9/recorders.h"
#include "platform/hosted/routing/routing.h"
#include "primitives/output/ilvar_dac.h"
#include "settings/task_settings.h"
#include "supervisors/output/ilvar_dac_supervisor.h"
#include "supervisors/output/output_hwtsp_supervisor.h"
#include "supervisors/output/output_timing_supervisor.h"
#include "supervisors/reservation/primitive_pool.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlDACSwitchOn = 257;
constexpr u32 kControlReadFaultsOfState0 = 259;
constexpr u32 kControlReadFaultsOfState1 = 261;
// The numbers belong to a supervisor and are not unique: 257 goes to the DACs and to the timing,
// and 259 to the DACs and to the single-point transfer, with a different request each time.
constexpr u32 kControlSetUpdatePeriod = 257;
constexpr u32 kControlGetGeneratedCountAndStatus = 258;
constexpr u32 kControlGetGeneratedCount = 0x68686F6D;  // "hhom"
constexpr u32 kControlPrimeFIFO = 0x68686F7A;          // "hhoz"
constexpr u32 kControlMapStatusMemory = 259;
constexpr u32 kControlUnmapStatusMemory = 260;
constexpr u32 kControlWaitForNextClockWithin = 401;

using namespace nDriverControl;
using namespace std::chrono_literals;
using enum hosted::tTaskState;
using model::tDACCode;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Pair;

using tCodes = std::vector<tDACCode>;

constexpr model::tWindow kEngine = {0x20400, 0xAC};
constexpr u32 kTimer = 0x70;
constexpr u32 kTimerStatus = kEngine.base + kTimer;
constexpr u32 kI2CCommand = 0x530;
constexpr u32 kCpldAddress = 0x32;
constexpr u8 kReadBack = 17;
// Not in ascending order, so that a mix-up of list position and channel number shows: position 0
// is channel 5.
const std::vector<u32> kChannels = {5, 1};

class IlvarDriverThreaded : public tDeviceFixture {
 protected:
  IlvarDriverThreaded() : tDeviceFixture("8541") {}

  void storePowerUpState(u32 channel, u32 code, u32 mode) {
    // Each channel has 16 bytes in the stored block, the code first and the mode after it, so
    // channel 4 begins at byte 64. A test calls this before open, which reads the flash.
    model::tStoreContents contents(model::tStoreFamily::kIlvar);
    model::place(contents.data[model::kSingleCopyKey], 16 * channel, packed(code, mode));
    board.get<model::tSPIFlash>().replaceContents(contents.build());
  }

  model::tAnalogOutput& engine = board.get<model::tAnalogOutput>();
  model::tIlvarCpld& cpld = board.get<model::tIlvarCpld>();
  model::tAccessoryPort& port = board.get<model::tAccessoryPort>();
};

TEST_F(IlvarDriverThreaded, OpensEachChannelInItsStoredState) {
  storePowerUpState(1, 0xFFFE, 3);
  ASSERT_EQ(open(), kSuccess);
  // Each channel reads its relays back and takes its stored sample. Only channel 1's relays differ from what is
  // stored; they break before they make, with the relay code on the DAC between the two strobes.
  std::vector<testing::Matcher<model::tAccess>> expected;
  // A register write on the I2C bus is three words here: the CPLD's address, the register and the
  // value. A read sends the register number first and then addresses the chip again with the
  // lowest bit set, so 0x32 becomes 0x33.
  const auto i2cWrite = [&](u32 pointer, u32 value) {
    expected.insert(expected.end(), {W32(kI2CCommand, 0xC00 + kCpldAddress), W32(kI2CCommand, 0x800 + pointer),
                                     W32(kI2CCommand, 0x900 + value)});
  };
  const auto sample = [&](u32 channel, u32 value) { expected.push_back(W32(kEngine.base + 4 * channel, value)); };
  for (u32 channel = 0; channel < 8; ++channel) {
    // Register 17 is told which register to read back. A channel's own is 0x12 plus its number:
    // 0x13 for channel 1, the register that is written below while its relays switch.
    i2cWrite(kReadBack, 0x12 + channel);
    expected.insert(expected.end(), {W32(kI2CCommand, 0xC00 + kCpldAddress), W32(kI2CCommand, 0x800 + kReadBack),
                                     W32(kI2CCommand, 0xC01 + kCpldAddress), W32(kI2CCommand, 0x100)});
    if (channel == 1) {
      expected.push_back(W8(kEngine.base + 0x4D, 0x80));  // output off while switching
      i2cWrite(0x13, 2);
      sample(1, 0);
      i2cWrite(8, 2);
      sample(1, 3);
      i2cWrite(7, 2);
      sample(1, 0);
      i2cWrite(0x13, 3);
    }
    // The stored code is sixteen bits with a sign: 0xFFFE is -2, and reaches the 32-bit register
    // as 0xFFFFFFFE.
    sample(channel, channel == 1 ? 0xFFFFFFFE : 0);
  }
  model::tAccesses conversation = board.writes();
  // Keeps the I2C words and the engine's registers below the timer, in the order in which they
  // came. The relays and the DAC are reached by different registers, and only one merged list can
  // show how their steps interleave.
  std::erase_if(conversation, [](const model::tAccess& access) {
    return access.offset != kI2CCommand && !model::tWindow{kEngine.base, kTimer}.contains(access.offset);
  });
  EXPECT_THAT(conversation, ElementsAreArray(expected));
  EXPECT_THAT(cpld.written, Contains(Pair(kReadBack, 0x19)));
  // Offsets here count from the timer at 0x70, so 0x34 is the register that other tests find at
  // 0xA4.
  EXPECT_THAT(board.writes({kEngine.base + kTimer, 0x40}),
              ElementsAre(W16(0x34, 2), W16(0x34, 1), W32(0x2C, 0xFFFFFFFF), W16(0x34, 8), W16(0x34, 4)));
  EXPECT_THAT(board.writes(), Contains(W16(0x20038, 2)));
}

TEST_F(IlvarDriverThreaded, AStoredModeThatIsNoRelayCodeFailsTheOpen) {
  storePowerUpState(4, 0, 2);
  EXPECT_EQ(open(), kBadState);
  // Channel 4's sample register is at 4 * 4 = 16. It is not written when the stored mode has no
  // relay code.
  EXPECT_THAT(board.writesTo(kEngine.base + 16), IsEmpty());
}

TEST_F(IlvarDriverThreaded, ABlankFlashIsALoadFailureThatLeavesTheOutputsAlone) {
  board.get<model::tSPIFlash>().replaceContents(model::tImage(0x8000, model::kErased));
  EXPECT_EQ(open(), kSuccess);
  // The open itself succeeds, and the failure to load is kept for whoever asks.
  EXPECT_LT(codeOf(kGetLoadFailure), 0);
  EXPECT_THAT(engine.takeCodes(), IsEmpty());
}

TEST_F(IlvarDriverThreaded, PublishesItsStreamAsNumberSix) {
  ASSERT_EQ(open(), kSuccess);
  const auto& transfer =
      hosted::recordOf(get<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName, 6)).transfer;
  EXPECT_EQ(transfer, (tTransferDescriptor{6, 0, 6, 0, 0, 256, module.caps.transferWord, 0, 0, 4}));
  // The test does not know the base address, so it is worked out from a window that lies 0x4000
  // above it; two other windows are then checked against that base.
  const u64 bar = hosted::recordOf(get<iMappedIOResource>(nResourceNames::kDMAMappedIO)).address - 0x4000;
  EXPECT_EQ(hosted::recordOf(get<iMappedIOResource>("AOMappedIO")),
            (hosted::tMappedIORecord{bar + 0x34000, 0x1000, {0, 0x400, 0x70}, 0x58, 0}));
  EXPECT_EQ(hosted::recordOf(get<iMappedIOResource>(nResourceNames::kSubsystemWithStreamCircuitMappedIO, 6)),
            (hosted::tMappedIORecord{bar + 0x31000, 0x1000, {1, 0xC70, 0x40}, 0, 1}));
  for (const char* name : {"TemperatureSensor", "tEEPROM", "PXIe_VX_Accessory", nResourceNames::kPLLResource}) {
    EXPECT_EQ(reservation(name), kSuccess) << name;
  }
  EXPECT_EQ(reservation("AO_DAC", 7), kSuccess);
  // Eight DACs are published, 0 to 7, so 8 is the first number not found.
  EXPECT_EQ(reservation("AO_DAC", 8), kResourceNotFound);
  EXPECT_THAT(control(kResetWithReboot), FailsAt(kNotSupported, "tIlvarDriver", 354));
}

TEST_F(IlvarDriverThreaded, ItsDACsCastAsIlvarDACsAndNothingElseDoes) {
  ASSERT_EQ(open(), kSuccess);
  iDACPrimitive* const dac = get<tPrimitivePool<iDACPrimitive>>("AO_DAC", 3).getPrimitive();
  i32 status = kSuccess;
  tIlvarDACPrimitive* const ilvar = castToIlvarDACPrimitive(dac, status);
  ASSERT_NE(ilvar, nullptr);
  EXPECT_EQ(ilvar->getChannel(), 3u);
  EXPECT_EQ(status, kSuccess);

  tTEDSSettings other;
  for (tObject* object : {static_cast<tObject*>(nullptr), static_cast<tObject*>(&other)}) {
    // A status that holds a warning is overwritten by the failed cast. An earlier error, as in the
    // last case, is kept, and even the right object then yields null.
    status = kEndOfBufferWarning;
    EXPECT_EQ(castToIlvarDACPrimitive(object, status), nullptr);
    EXPECT_EQ(status, kBadCast);
  }
  status = kBadState;
  EXPECT_EQ(castToIlvarDACPrimitive(dac, status), nullptr);
  EXPECT_EQ(status, kBadState);
}

TEST_F(IlvarDriverThreaded, TheSelfTestFindsABadCpld) {
  ASSERT_EQ(open(), kSuccess);
  cpld.deadScratchBits = 0x20;
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
  // The dead bits are still there, but a chip that does not acknowledge cannot be compared at all,
  // so the time-out is what gets reported.
  cpld.neverAcknowledges = true;
  EXPECT_EQ(codeOf(kSelfTest), kHardwareTimeout);
}

/// An open Ilvar, and a task on two of its channels whose settings a test may change before it builds the task.
class tIlvarTask : public IlvarDriverThreaded {
 protected:
  tIlvarTask() {
    EXPECT_EQ(open(), kSuccess);
    cpld.written.clear();
  }

  // Done here and not in a destructor, because the members of the derived fixtures, such as their
  // settings, still exist when TearDown runs.
  void TearDown() override { goTo(kInitialized); }

  iPrimitiveSupervisor* add(const auto& settings) {
    tStatus2 status;
    iPrimitiveSupervisor* const supervisor = host::addOutput(task, settings, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    return supervisor;
  }

  i32 goTo(hosted::tTaskState state) {
    // A new status for each move, so that the failure of an earlier one is not carried into the
    // next.
    tStatus2 status;
    task.goTo(state, status);
    return status.getCode();
  }

  /// Goes there, and forgets what the hardware saw on the way.
  void reach(hosted::tTaskState state) {
    ASSERT_EQ(goTo(state), kSuccess);
    engine.takeCodes();
    board.clearRecord();
  }

  tStatus2 send(iPrimitiveSupervisor* supervisor, u32 code, tBytes in = {}, u32 outSize = 0) {
    auto answer = sendControl(*supervisor, code, std::move(in), outSize);
    reply = std::move(answer.out);
    return answer.status;
  }

  i32 reconfigure(iPrimitiveSupervisor* supervisor, const iPrimitiveSettings& settings) {
    tStatus2 status;
    supervisor->configure(settings, status);
    return status.getCode();
  }

  /// The count and the status code.
  std::pair<u32, i32> write(u32 count, const std::vector<i16>& codes, u32 timeoutMs = 100) {
    tStatus2 status;
    // Counted around the write, to prove that a successful one takes no memory from the heap. A
    // failed one is not held to this.
    const u64 allocations = hosted::allocationCount();
    const u32 written = host::writeSamples(transfer, count, codes, status, timeoutMs);
    if (status.isSuccess()) {
      EXPECT_EQ(hosted::allocationCount(), allocations);
    }
    return {written, status.getCode()};
  }

  void pulseFault(u32 channel) {
    // Up and down again: the line is back at rest when the test asks, so only a latch can still
    // know of the fault. Each edge is settled on its own, or the pulse might go unseen.
    for (const bool level : {true, false}) {
      port.setPortLine(model::kIlvarFirstFaultLine + channel, level);
      hosted::settle();
    }
  }

  tKRX9OutputEventNotifierAdapter& notifier() {
    // The controller keeps the notifier as its observer of the PLL, which is why the pointer may
    // be cast down. The callers have taken the task past its commit, so there is a controller to
    // ask.
    auto* controller = objectCast<iOutputTimingControllerSupervisor>(timing)->getPrimitive();
    return *static_cast<tKRX9OutputEventNotifierAdapter*>(controller->getPLLObserver());
  }

  tAORefactorDACSettings dacSettings = host::dacSettings(module, kChannels);
  tOutputTimingControllerSettings timingSettings = host::bufferedTiming(module, kChannels, 3);
  hosted::tRecordingSchedulerActionSupervisor scheduler;
  // Declared after the scheduler, and so destroyed before it, because a task may hold the
  // scheduler as a peer.
  hosted::tTask task;
  iPrimitiveSupervisor* dacs = nullptr;
  iPrimitiveSupervisor* transfer = nullptr;
  iPrimitiveSupervisor* timing = nullptr;
};

// ---- The DACs

using IlvarDACsThreaded = tIlvarTask;

TEST_F(IlvarDACsThreaded, CommitSwitchesTheRelaysAndStopRestsThoseThatAskForIt) {
  // List position 0 is channel 5. Its settings lead to relay code 3 at the commit and to rest at
  // the stop. Channel 1 keeps the code that its relays have already, so it needs no switching.
  dacSettings.channels[0].settings = {.outputEnable = 2, .outputState = 0, .stopBehaviour = 1};
  dacSettings.channels[1].settings.outputState = 2;
  add(dacSettings);
  reach(kConnected);
  const model::tTime before = board.schedule().now();
  ASSERT_EQ(goTo(kStarted), kSuccess);
  EXPECT_GE(board.schedule().now() - before, 20ms);
  EXPECT_THAT(cpld.relayCodes, ElementsAre(0, 0, 0, 0, 0, 3, 0, 0));
  // Channel 5 has its control byte at 0x4C + 5 = 0x51 and its sample register at 4 * 5 = 0x14. Bit
  // 6 is off while the relays switch, and the relay code 3 stands on the DAC between two zeros.
  // Channel 1 only has its output turned on, at 0x4D.
  EXPECT_THAT(board.writes(kEngine), ElementsAre(W8(0x51, 0xC0), W8(0x51, 0x80), W32(0x14, 0), W32(0x14, 3),
                                                 W32(0x14, 0), W8(0x51, 0xC0), W8(0x4D, 0xC0)));

  ASSERT_EQ(goTo(kCommitted), kSuccess);
  EXPECT_THAT(cpld.relayCodes, Each(0));
  ASSERT_EQ(goTo(kConnected), kSuccess);
  EXPECT_FALSE(engine.isEnabled(5) || engine.isEnabled(1));
  // The rest that the stop chose stands until new settings come.
  ASSERT_EQ(goTo(kCommitted), kSuccess);
  EXPECT_THAT(cpld.relayCodes, Each(0));
}

TEST_F(IlvarDACsThreaded, ACommitReachesAllOrNoneAndAStopEndsAtItsFailure) {
  dacSettings.channels[1].settings.outputState = 3;
  dacs = add(dacSettings);
  // Channel 5 comes first and is valid, yet it is not left enabled when channel 1 turns out to
  // have no such state.
  EXPECT_EQ(goTo(kCommitted), kBadState);
  EXPECT_FALSE(engine.isEnabled(5) || engine.isEnabled(1));

  dacSettings.channels[0].settings.stopBehaviour = 0;
  dacSettings.channels[1].settings = {.stopBehaviour = 1};
  ASSERT_EQ(reconfigure(dacs, dacSettings), kSuccess);
  reach(kStarted);
  // The stop fails at channel 5, whose behaviour 0 is refused, and does not go on to channel 1:
  // the relay code there stays 1 although it asked to be rested.
  EXPECT_EQ(goTo(kCommitted), kBadSelector);
  EXPECT_EQ(cpld.relayCodes[1], 1);
}

TEST_F(IlvarDACsThreaded, ReservesAllOrNoneAndThenKeepsTheirNumber) {
  dacs = add(host::dacSettings(module, {5, 1, 9}));
  EXPECT_THAT(send(dacs, kActionCommit), FailsAt(kBadPointer, "tAO_DACSupervisor", 243));
  EXPECT_EQ(goTo(kReserved), kResourceNotFound);
  // DAC 5 stands before the missing 9 in the list, and must be free again after the failure.
  EXPECT_EQ(reservation("AO_DAC", 5), kSuccess);

  ASSERT_EQ(reconfigure(dacs, dacSettings), kSuccess);
  reach(kReserved);
  EXPECT_EQ(reconfigure(dacs, host::dacSettings(module, {5})), kBadState);
  EXPECT_EQ(reconfigure(dacs, host::dacSettings(module, {5, 1, 2})), kBadState);
  EXPECT_EQ(send(dacs, kControlDACSwitchOn).getCode(), kNotSupported);
  EXPECT_THAT(send(dacs, kActionArm), FailsAt(kNotSupported, "tAO_DACSupervisor", 270));
  reach(kLinked);
  EXPECT_EQ(reservation("AO_DAC", 1), kSuccess);
}

TEST_F(IlvarDACsThreaded, ReportsLatchedFaultsOnceAndByOutputState) {
  dacSettings.channels[0].settings.outputState = 0;
  dacs = add(dacSettings);
  reach(kCommitted);
  const auto faults = [&](u32 code) { return send(dacs, code, {}, sizeof(u32)).isSuccess() ? reply : tBytes(); };

  // Channel 2 is not in the task, so its fault turns up in neither answer.
  for (const u32 channel : {1, 2, 5}) pulseFault(channel);
  // Without room for the answer the request fails and leaves the latch alone, so the next one
  // still reports channel 5. Reading clears it, and the one after gives 0.
  EXPECT_EQ(send(dacs, kControlReadFaultsOfState0).getCode(), kBadPointer);
  EXPECT_EQ(faults(kControlReadFaultsOfState0), packed(1u << 5));
  EXPECT_EQ(faults(kControlReadFaultsOfState0), packed(0u));
  EXPECT_EQ(faults(kControlReadFaultsOfState1), packed(1u << 1));

  // One that no interrupt has told of yet.
  board.stickHigh(0x20530, 1u << 17);
  EXPECT_EQ(faults(kControlReadFaultsOfState1), packed(1u << 1));
}

// ---- On demand

class IlvarOnDemandThreaded : public tIlvarTask {
 protected:
  void build() {
    dacs = add(dacSettings);
    transfer = add(settings);
    timing = add(timingSettings);
  }

  tAOImmedTransferSettings settings = host::onDemandOutput();
};

TEST_F(IlvarOnDemandThreaded, TakesTheCodesAStrideApartAndStaysInsideThem) {
  build();
  reach(kReserved);
  EXPECT_THAT(write(1, {1, 2}), Pair(0, kBadPointer));
  reach(kCommitted);
  settings.data.sampleStride = 4;
  ASSERT_EQ(reconfigure(transfer, settings), kSuccess);

  // Two scans of two channels with samples 4 bytes apart have their last code at byte 12, two
  // bytes long. That makes 14 bytes, or seven codes; six are refused and nothing is written.
  EXPECT_THAT(write(2, {1, 0, -1, 0, 3, 0}), Pair(0, kBadState));
  EXPECT_THAT(write(2, {1, 0, -1, 0, 3, 0, 4}), Pair(2, kSuccess));
  EXPECT_THAT(board.writes(kEngine), ElementsAre(W32(0x14, 1), W32(4, 0xFFFFFFFF), W32(0x14, 3), W32(4, 4)));

  // The timing controller was not linked.
  settings.data.updateEnable = 1;
  ASSERT_EQ(reconfigure(transfer, settings), kSuccess);
  EXPECT_THAT(write(1, {1, 0, 2}), Pair(0, kBadPointer));
}

TEST_F(IlvarOnDemandThreaded, StrobesAnUpdateAfterEachSampleOnceTheDACsAreIdle) {
  settings.data.updateEnable = 1;
  build();
  reach(kCommitted);
  EXPECT_THAT(write(3, {1, 2, 3, 4, 5, 6}), Pair(3, kSuccess));
  EXPECT_EQ(engine.softwareUpdates, 3u);

  engine.stuckBusy = true;
  board.clearRecord();
  // The first scan goes out, but its update finds the DACs busy and cannot be given. So not even
  // that scan counts, and the second is not written.
  EXPECT_THAT(write(2, {1, 2, 3, 4}), Pair(0, kOutputUnderflow));
  EXPECT_THAT(board.writes(kEngine), ElementsAre(W32(0x14, 1), W32(4, 2)));
}

TEST_F(IlvarOnDemandThreaded, AnInhibitedUpdateLeavesTheTimingControllerOut) {
  settings.data.updateEnable = 1;
  settings.data.updateInhibit = 1;
  build();
  reach(kCommitted);
  EXPECT_THAT(write(2, {1, 2, 3, 4}), Pair(2, kSuccess));
  EXPECT_EQ(engine.softwareUpdates, 0u);
}

TEST_F(IlvarOnDemandThreaded, ForgetsItsPrimitiveAlsoWhenUpdatesWereSwitchedOff) {
  settings.data.updateEnable = 1;
  build();
  reach(kConnected);
  EXPECT_EQ(task.softwareActions().writers(), 1u);
  // Sent past the task, straight to the supervisor: the stop alone tells the software actions that
  // the transfer is done.
  EXPECT_EQ(send(transfer, kActionStop).getCode(), kSuccess);
  EXPECT_EQ(task.softwareActions().isDoneEvents(), 1u);
  EXPECT_THAT(send(transfer, kActionCommit), FailsAt(kNotSupported, "tAOImmedTransferSupervisor", 297));

  settings.data.updateInhibit = 1;
  // Updates are switched off after the primitive joined as a writer. Leaving has to go by what was
  // reserved and not by the new settings, or the writer would stay listed.
  ASSERT_EQ(reconfigure(transfer, settings), kSuccess);
  reach(kLinked);
  EXPECT_EQ(task.softwareActions().writers(), 0u);
  EXPECT_EQ(goTo(kConnected), kBadPointer);
}

TEST_F(IlvarOnDemandThreaded, WithSoftwareActionsOffAStopTellsNobody) {
  settings.link.softwareActionOff = 1;
  build();
  reach(kConnected);
  EXPECT_EQ(task.softwareActions().writers(), 0u);
  EXPECT_EQ(send(transfer, kActionStop).getCode(), kSuccess);
  EXPECT_EQ(task.softwareActions().isDoneEvents(), 0u);
  reach(kLinked);
  EXPECT_EQ(task.softwareActions().writers(), 0u);
}

TEST_F(IlvarOnDemandThreaded, TheFactoryIsChosenByName) {
  settings.link.factoryClassName = "nQelVarnel100::tAOImmedTransferPrimitive";
  build();
  EXPECT_EQ(goTo(kReserved), kBadCast);
  // A reserve that failed halfway must not leave itself listed as a writer.
  EXPECT_EQ(task.softwareActions().writers(), 0u);
  // Without the framework's unreserve, too.
  reach(kLinked);
  tStatus2 refused;
  transfer->reserve(refused);
  EXPECT_EQ(refused.getCode(), kBadCast);
  EXPECT_EQ(task.softwareActions().writers(), 0u);

  settings.link.factoryClassName = "nQelVarnel100::tPolyWriteAOImmedTransferPrimitiveFactory";
  ASSERT_EQ(reconfigure(transfer, settings), kSuccess);
  reach(kCommitted);
  // This factory is accepted and the task gets through reserve and commit; it is the write that
  // finds the primitive to be of the wrong kind.
  EXPECT_THAT(write(1, {1, 2}), Pair(0, kBadCast));
}

// ---- From the FIFO

class IlvarBufferedThreaded : public tIlvarTask {
 protected:
  void build() {
    transfer = add(settings);
    timing = add(timingSettings);
  }

  u64 generated() {
    EXPECT_EQ(send(timing, kControlGetGeneratedCount, {}, sizeof(u64)).getCode(), kSuccess);
    u64 count = 0;
    std::memcpy(&count, reply.data(), sizeof(count));
    return count;
  }

  void route(std::vector<tRoute> routes) {
    tStatus2 status;
    task.addRoutes(*hosted::findRoutable(module.guid, 0, status), std::move(routes));
  }

  tOutputFIFOTransferSettings settings = host::bufferedOutput(kChannels);
};

TEST_F(IlvarBufferedThreaded, ProgramsTheTimerInOrder) {
  // Counts reach the timer one less than set: the divisor 5000 as 4999 at 0x78, the first count 7
  // as 6, three iterations as 2 at 0x84. Of the list entry 17 only the low four bits are left,
  // which is 1.
  timingSettings.data = {.updateDivisor = 5000, .firstCount = 7, .iterations = 3, .word11 = 1, .word13 = 1};
  timingSettings.data.fifoMode = 2;
  timingSettings.data.startMode = 1;
  timingSettings.data.words.assign(std::vector<u32>{3, 17, 8});
  route({{6, 2}, {7, 1}, {4, 3}, {2, 4}, {3, 1}, {0, 5}, {1, 1}, {8, 99}});
  build();
  reach(kConnected);
  board.stickLow(kTimerStatus, model::bit(28));  // spares the sixteen zeros
  const auto conversation = [&](hosted::tTaskState state) {
    board.clearRecord();
    EXPECT_EQ(goTo(state), kSuccess);
    return board.writes(kEngine);
  };

  EXPECT_THAT(conversation(kCommitted),
              ElementsAre(W16(0xA4, 2), W32(0x48, 0xB00), W32(0x48, 0xD0B00), W32(0x90, 0x80), W32(0x8C, 0x1080060),
                          W32(0x8C, 0x1090060), W32(0x90, 0x280080), W32(0x84, 2), W32(0x70, 0x200000), W32(0x7C, 6),
                          W32(0x80, 6), W32(0x8C, 0x19090060), W32(0x8C, 0x19098060), W32(0x90, 0x20280080),
                          W16(0x96, 0x201), W32(0x44, 1), W32(0x40, 3), W32(0x40, 1), W32(0x40, 8), W16(0xA4, 8),
                          W32(0x90, 0x60280080), W32(0x48, 0x160D0B00), W16(0xA4, 4)));
  EXPECT_THAT(conversation(kArmed),
              ElementsAre(W32(0x74, 1), W32(0x70, 0x2000000), W32(0x78, 4999), W32(0x8C, 0x190980E0),
                          W32(0x70, 0x800000), W32(0x8C, 0x190988E0), W32(0x70, 0x200000)));
  // With a start trigger routed, software gives none.
  EXPECT_THAT(conversation(kStarted), ElementsAre(W32(0x90, 0x602C0080), W32(0x90, 0x60280080), W32(0x98, 0x20000000),
                                                  W32(0x98, 0x20000020), W32(0x98, 0x1000001), W32(0x70, 0x5400000)));
  EXPECT_THAT(conversation(kConnected),
              ElementsAre(W32(0x70, 0x20000000), W32(0x90, 0x64280080), W32(0x90, 0x60280080), W32(0x9C, 1),
                          W32(0x98, 0x1000000), W32(0x98, 0x4000000), W32(0x9C, 0x20), W32(0x98, 0x20000000),
                          W32(0x8C, 0x1F0988E0), W16(0xA4, 2), W32(0x48, 0x2010A00), W16(0xA4, 4)));
}

TEST_F(IlvarBufferedThreaded, APrimeOfAnEmptyFIFOFirstWritesSixteenZeroSamples) {
  build();
  reach(kConnected);
  board.clearRecord();
  ASSERT_EQ(goTo(kCommitted), kSuccess);
  // From the look at the FIFO's state to its clear, each write posted on its own and the sixteen once more.
  std::vector<tAccessMatcher> prime = {R32(kTimer)};
  // The read after each write makes sure that it has reached the board before the next is sent,
  // since the bus may hold posted writes back.
  for (int word = 0; word < 16; ++word) prime.insert(prime.end(), {W16(0x58, 0), R32(0x58)});
  prime.insert(prime.end(), {R32(0x58), W16(0xA4, 8)});
  const model::tAccesses accesses = board.accesses(kEngine);
  // The search gives an empty range unless the accesses follow each other without a gap. The count
  // below then shows that nothing was written to the FIFO outside that run.
  EXPECT_NE(
      std::ranges::search(accesses, prime, [](auto access, auto line) { return testing::Value(access, line); }).size(),
      0u);
  EXPECT_EQ(std::ranges::count_if(accesses, [](auto access) { return testing::Value(access, W16(0x58)); }), 16);
}

TEST_F(IlvarBufferedThreaded, RefusesSettingsThatHaveNoCode) {
  build();
  for (const auto word : {&tOutputTimingData::updateSource, &tOutputTimingData::word11, &tOutputTimingData::word12,
                          &tOutputTimingData::word13, &tOutputTimingData::fifoMode, &tOutputTimingData::startMode}) {
    // A copy for each round, so that one field at a time is wrong. The configure accepts it, and
    // it is the commit that looks for a code.
    tOutputTimingControllerSettings bad = timingSettings;
    bad.data.*word = 4;
    ASSERT_EQ(reconfigure(timing, bad), kSuccess);
    EXPECT_EQ(goTo(kCommitted), kBadState);
  }
  // The number of the linked action changes after the task has linked, which the commit notices.
  // With refuseCommit set as well, the refusal is what it reports.
  timingSettings.link.linkedRuntimePrimitiveId = 7;
  ASSERT_EQ(reconfigure(timing, timingSettings), kSuccess);
  EXPECT_EQ(goTo(kCommitted), kLinkChangedBeforeCommit);
  timingSettings.link.refuseCommit = 1;
  ASSERT_EQ(reconfigure(timing, timingSettings), kSuccess);
  EXPECT_EQ(goTo(kCommitted), kCommitRefused);
}

TEST_F(IlvarBufferedThreaded, TheFIFOFlagTakesAnyValueButZeroAsOne) {
  build();
  reach(kConnected);
  constexpr u32 kFlag = 1 << 13;  // of the out-timer's mode register, which ends the commit's writes to 0x8C
  for (const u32 word17 : {2u, 0u, 0xFFFFFFFFu}) {
    timingSettings.data.word17 = word17;
    ASSERT_EQ(reconfigure(timing, timingSettings), kSuccess);
    board.clearRecord();
    ASSERT_EQ(goTo(kCommitted), kSuccess);
    const std::vector<u64> modes = board.writesTo(kEngine.base + 0x8C);
    ASSERT_FALSE(modes.empty());
    // Compared as yes or no. The 2 matters because its lowest bit is clear: a value merely masked
    // to one bit would come out as 0 and leave the flag off.
    EXPECT_EQ((modes.back() & kFlag) != 0, word17 != 0) << word17;
    ASSERT_EQ(goTo(kConnected), kSuccess);
  }
}

TEST_F(IlvarBufferedThreaded, TheStartModeTakesEachOfItsThreeCodes) {
  build();
  reach(kConnected);
  for (const u32 mode : {2u, 0u, 1u}) {
    timingSettings.data.startMode = mode;
    ASSERT_EQ(reconfigure(timing, timingSettings), kSuccess);
    board.clearRecord();
    ASSERT_EQ(goTo(kCommitted), kSuccess) << mode;
    const std::vector<u64> selects = board.writesTo(kEngine.base + 0x90);
    ASSERT_FALSE(selects.empty());
    // The mode is bits 7 and 8 of the first write: mode 1 gives 0x80 and mode 2 gives 0x100.
    EXPECT_EQ(selects.front() >> 7 & 3, mode);
    ASSERT_EQ(goTo(kConnected), kSuccess);
  }
}

// Update sources 1 and 2 are one mode of the timer; source 0 is another.
TEST_F(IlvarBufferedThreaded, UpdateSourcesOneAndTwoProgramTheTimerAlike) {
  build();
  reach(kConnected);
  const auto commitWith = [&](i32 source) {
    timingSettings.data.updateSource = source;
    EXPECT_EQ(reconfigure(timing, timingSettings), kSuccess);
    board.clearRecord();
    EXPECT_EQ(goTo(kCommitted), kSuccess) << source;
    const model::tAccesses writes = board.writes(kEngine);
    EXPECT_EQ(goTo(kConnected), kSuccess);
    return writes;
  };
  // The writes are thrown away: this commit only brings the engine to the state that a commit
  // leaves behind, from which the compared ones then start.
  commitWith(1);
  const model::tAccesses ofTwo = commitWith(2);
  // Each of these begins where the commit of source 2 began.
  EXPECT_EQ(commitWith(1), ofTwo);
  commitWith(1);
  EXPECT_NE(commitWith(0), ofTwo);
}

// The bus interface gives the engine to the timer for a count of lists, and takes it back at the stop.
TEST_F(IlvarBufferedThreaded, HandsTheEngineOverForACountOfListsAndBack) {
  constexpr u32 kBusCommand = 0x20078;  // the bus interface's command register
  build();
  reach(kCommitted);
  auto* controller = objectCast<iOutputTimingControllerSupervisor>(timing)->getPrimitive();
  tStatus2 status;
  controller->setBusInterfaceAndCount(3, status);
  EXPECT_THAT(board.writesTo(kBusCommand), ElementsAre(0x20000));
  const std::vector<u64> lists = board.writesTo(kEngine.base + 0x96);
  ASSERT_EQ(lists.size(), 1u);
  // The count is held one less in the upper byte, so three lists are 2.
  EXPECT_EQ(lists[0] >> 8, 2u);
  EXPECT_THAT(board.writesTo(kTimerStatus), ElementsAre(0x400000));

  board.clearRecord();
  controller->stopWithBusInterface(status);
  EXPECT_THAT(board.writesTo(kTimerStatus), ElementsAre(0x20000000));
  EXPECT_THAT(board.writesTo(kBusCommand), ElementsAre(2));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(IlvarBufferedThreaded, AReserveWithSettingsThatLostTheirListLeavesTheTimerToTheNextTask) {
  // Copied while it still has both channels. The task starts with a list of one, so that the
  // longer list needs new memory and the failing allocation strikes there.
  const tOutputTimingControllerSettings longer = timingSettings;
  timingSettings.data.words.assign(std::vector<u32>{kChannels.front()});
  timing = add(timingSettings);
  ASSERT_EQ(goTo(kLinked), kSuccess);
  tStatus2 status;
  hosted::failAllocation(1);
  timing->configure(longer, status);
  ASSERT_TRUE(hosted::stopFailingAllocations()) << "the longer list is copied anew";
  timing->reserve(status);
  EXPECT_TRUE(status.isFatal());
  EXPECT_EQ(reservation("AOTiming"), kSuccess) << "a failed reserve gives the timer back";
  // The failure has to be released from the status first, or the unreserve would begin with an
  // error in it.
  releaseStatus2(status);
  timing->unreserve(status);
  EXPECT_EQ(reconfigure(timing, longer), kSuccess);
}

TEST_F(IlvarBufferedThreaded, AStartThatTheTimerDoesNotAnswerTimesOut) {
  build();
  engine.stuckBusy = true;
  EXPECT_EQ(goTo(kStarted), kOutputUnderflow);
  engine.stuckBusy = false;
  board.stickLow(kTimerStatus, 1);
  EXPECT_EQ(goTo(kStarted), kHardwareTimeout);
}

TEST_F(IlvarBufferedThreaded, CountsThroughItsIterationsWhileAWriteKeepsASmallFIFOFed) {
  engine.fifoDepth = 6;
  timingSettings.data.repeatCount = 2;
  timingSettings.data.iterations = 3;
  build();
  reach(kCommitted);
  // Six codes are three scans of two channels and fill the FIFO.
  EXPECT_THAT(write(3, {0, 1, 2, 3, 4, 5}), Pair(3, kSuccess));
  EXPECT_EQ(generated(), 0u);
  ASSERT_EQ(goTo(kStarted), kSuccess);
  hosted::advance(1500us);
  EXPECT_EQ(generated(), 1u);
  // Two scans are in the FIFO after the first update. All fourteen codes are in only when 14 - 6 =
  // 8 have left, which is four scans, so the write returns as the count reaches 4.
  EXPECT_THAT(write(4, {6, 7, 8, 9, 10, 11, 12, 13}), Pair(4, kSuccess));
  EXPECT_EQ(generated(), 4u);
  hosted::advance(2500us);
  EXPECT_EQ(generated(), 6u);
  hosted::advance(5ms);
  EXPECT_EQ(send(timing, kControlGetGeneratedCountAndStatus, {}, 12).getCode(), kSuccess);
  // Seven scans were written and seven went out, and the count stands still after that. The u32
  // behind it is the status, 0 for no error.
  EXPECT_EQ(reply, packed(u64{7}, u32{0}));

  tCodes expected;
  for (i16 code = 0; code < 14; ++code) expected.push_back({kChannels[code % 2], code});
  EXPECT_EQ(engine.takeCodes(), expected);

  // Nor has a task that reserves the timer anew.
  reach(kLinked);
  reach(kReserved);
  EXPECT_EQ(send(timing, kControlGetGeneratedCountAndStatus, {}, 12).getCode(), kSuccess);
  EXPECT_EQ(reply, packed(u64{0}, u32{0}));

  // The next run has not generated anything yet, and then counts its own.
  reach(kCommitted);
  reach(kArmed);
  EXPECT_EQ(generated(), 0u);
  EXPECT_THAT(write(3, {0, 1, 2, 3, 4, 5}), Pair(3, kSuccess));
  ASSERT_EQ(goTo(kStarted), kSuccess);
  hosted::advance(1500us);
  EXPECT_EQ(generated(), 1u);
}

TEST_F(IlvarBufferedThreaded, AFiniteGenerationTakesNoMoreThanItHasLeft) {
  settings.data.finiteScans = 1;
  settings.data.totalScans = 3;
  build();
  reach(kCommitted);
  EXPECT_THAT(write(2, {1, 2, 3, 4}), Pair(2, kSuccess));
  // One of the three scans is left: the write is cut to one and succeeds. The next, which finds
  // none left, is an error.
  EXPECT_THAT(write(2, {5, 6, 7, 8}), Pair(1, kSuccess));
  EXPECT_THAT(write(1, {7, 8}), Pair(0, kWritePastEnd));
  EXPECT_THAT(write(0, {}), Pair(0, kSuccess)) << "a write of nothing does not even ask";
  EXPECT_EQ(engine.fifoLevel(), 6u);
  EXPECT_EQ(send(timing, kControlPrimeFIFO).getCode(), kSuccess);
  EXPECT_EQ(engine.fifoLevel(), 0u);
  // A new run counts its three scans afresh.
  reach(kStarted);
  EXPECT_THAT(write(2, {7, 8, 9, 10}), Pair(2, kSuccess));
  EXPECT_THAT(write(2, {11, 12, 13, 14}), Pair(1, kSuccess));
}

TEST_F(IlvarBufferedThreaded, AFullFIFOEndsAWriteByTimeOutOrInterrupt) {
  // Three places hold one scan and half of the next. The write of two scans below therefore times
  // out with 1, and leaves the FIFO full for the writes that follow.
  engine.fifoDepth = 3;
  build();
  reach(kCommitted);
  // The scan that was cut does not count.
  EXPECT_THAT(write(2, {1, 2, 3, 4}, 2), Pair(1, kOperationTimeout));
  // An interrupt that finds an error already in its status aborts nothing.
  tStatus2 failed;
  setStatusCode(failed, kBadState);
  transfer->interrupt(failed);
  EXPECT_THAT(write(1, {1, 2}, 2), Pair(0, kOperationTimeout));

  // Interrupts from another thread after 1 ms, while the write below waits. The time-out there is
  // a minute, so a quick end with an abort can only come from here.
  hosted::tThread hand([&] {
    hosted::advance(1ms);
    tStatus2 status;
    task.interrupt(status);
  });
  EXPECT_THAT(write(1, {1, 2}, 60'000), Pair(0, kOperationAborted));
  // The abort holds until the next commit.
  EXPECT_THAT(write(1, {1, 2}, 60'000), Pair(0, kOperationAborted));
  reach(kConnected);
  reach(kCommitted);
  EXPECT_THAT(write(1, {1, 2}), Pair(1, kSuccess));
}

TEST_F(IlvarBufferedThreaded, RefusesScansThatItCouldNotCutOrRead) {
  build();
  reach(kReserved);
  EXPECT_THAT(write(1, {1, 2}), Pair(0, kBadPointer));
  reach(kCommitted);
  EXPECT_THAT(write(2, {1, 2, 3}), Pair(0, kBadState));
  // The size has to be a width that the FIFO can be written with: 0 and 3 fail as a bad state, 1
  // as a selector without a code.
  for (const auto& [bytesPerWrite, code] : {std::pair{0u, kBadState}, {3u, kBadState}, {1u, kBadSelector}}) {
    settings.data.bytesPerWrite = bytesPerWrite;
    ASSERT_EQ(reconfigure(transfer, settings), kSuccess);
    EXPECT_THAT(write(1, {1, 2}), Pair(0, code));
  }
  EXPECT_THAT(board.writes(), IsEmpty());
  EXPECT_THAT(send(transfer, kActionArm), FailsAt(kNotSupported, "tOutputFIFOTransferPrimitive", 81));
  EXPECT_THAT(send(transfer, kActionStop), FailsAt(kNotSupported, "tOutputFIFOTransferPrimitive", 101));
  EXPECT_THAT(send(transfer, 920), FailsAt(kNotSupported, "tOutputFIFOTransferSupervisor", 208));
}

TEST_F(IlvarBufferedThreaded, TheNotifierTellsWhyAGenerationFailed) {
  build();
  reach(kCommitted);
  write(1, {1, 2});
  reach(kStarted);
  hosted::advance(3ms);
  // Added to the underflow that the engine ran into after its single scan. With both set the
  // underflow is reported; the overrun comes up when it is alone, and with neither the notifier
  // answers a hardware time-out.
  engine.errors |= model::tAnalogOutput::kOverrun;
  EXPECT_EQ(notifier().checkEvent(), kOutputUnderflow);
  EXPECT_EQ(engine.state(), model::tAnalogOutput::kIdle);
  EXPECT_EQ(generated(), 1u);

  engine.errors = model::tAnalogOutput::kOverrun;
  EXPECT_EQ(notifier().checkEvent(), kOutputOverrun);
  engine.errors = 0;
  EXPECT_EQ(notifier().checkEvent(), kHardwareTimeout);
}

TEST_F(IlvarBufferedThreaded, ALinkedActionHearsEachUpdateAndThePeriodChangesOnlyWhileRunning) {
  timingSettings.link.linkedRuntimePrimitiveId = 7;
  task.addPeer(7, scheduler);
  build();
  reach(kArmed);
  write(3, {1, 2, 3, 4, 5, 6});
  // Armed but not started: the answer 0 says that the period was not changed. The same request
  // answers 1 once the task runs.
  send(timing, kControlSetUpdatePeriod, packed(u32{1}), sizeof(u32));
  EXPECT_EQ(reply, packed(u32{0}));
  reach(kStarted);
  send(timing, kControlSetUpdatePeriod, packed(10 * host::kUpdateTicks), sizeof(u32));
  EXPECT_EQ(reply, packed(u32{1}));
  // At the old period of 1 ms all three scans would be out by now. At ten times that period only
  // two updates fit into 15 ms.
  hosted::advance(15ms);
  reach(kCommitted);
  EXPECT_THAT(scheduler.action().calls(), ElementsAre("start", "notify 0", "notify 1", "stop"));
  // The output side has no parameter of its own to pass.
  EXPECT_THAT(scheduler.action().parameters(), ElementsAre(0, 0));
}

TEST_F(IlvarBufferedThreaded, ASwitchedOffPeriodUpdateChangesNothingWhileRunning) {
  timingSettings.link.periodUpdateDisabled = 1;
  build();
  reach(kCommitted);
  write(3, {1, 2, 3, 4, 5, 6});
  reach(kStarted);
  send(timing, kControlSetUpdatePeriod, packed(10 * host::kUpdateTicks), sizeof(u32));
  EXPECT_EQ(reply, packed(u32{0}));
  EXPECT_THAT(board.writes(), IsEmpty());
}

// ---- Single points

class IlvarSinglePointThreaded : public tIlvarTask {
 protected:
  IlvarSinglePointThreaded() { timingSettings = host::singlePointTiming(module, kChannels); }

  void build() {
    transfer = add(settings);
    timing = add(timingSettings);
  }

  i32 waitForClock(u32 timeoutMs = 100) {
    return send(transfer, kControlWaitForNextClockWithin, packed(timeoutMs)).getCode();
  }

  tOutputHWTSPControllerSettings settings = host::singlePointOutput(module, kChannels);
};

class IlvarWaitModeThreaded : public IlvarSinglePointThreaded, public testing::WithParamInterface<i32> {
 protected:
  IlvarWaitModeThreaded() {
    // Set before build, which hands the settings to the supervisor. A limit of 1 lets one late
    // wait pass before a miss is reported.
    settings.data.waitMode = GetParam();
    settings.data.countLimit = 1;
    build();
    reach(kStarted);
  }
};

TEST_F(IlvarSinglePointThreaded, WithSoftwareActionsOffTheTransferNeitherJoinsNorWaitsForAClock) {
  settings.link.softwareActionOff = 1;
  build();
  reach(kStarted);
  EXPECT_EQ(task.softwareActions().writers(), 0u);
  EXPECT_EQ(waitForClock(3), kSuccess);
  EXPECT_EQ(waitForClock(3), kSuccess) << "a clock missed goes unnoticed";
  reach(kCommitted);
  EXPECT_EQ(task.softwareActions().isDoneEvents(), 1u) << "the primitive still tells of its end";
  reach(kLinked);
  EXPECT_EQ(task.softwareActions().writers(), 0u);
}

TEST_F(IlvarSinglePointThreaded, AReserveThatCannotJoinTheSoftwareActionsGivesThePrimitiveBack) {
  build();
  reach(kLinked);
  // The supervisor then has a primitive but cannot join, so the reserve must give the primitive
  // back. The refusal is lifted at the end, before the task is taken down.
  task.softwareActions().refuseWriters(kResourceBusy);
  tStatus2 refused;
  transfer->reserve(refused);
  EXPECT_EQ(refused.getCode(), kResourceBusy);
  EXPECT_EQ(reservation("OutputHWTSPControllerPrimitive"), kSuccess);
  task.softwareActions().refuseWriters(kSuccess);
}

TEST_P(IlvarWaitModeThreaded, KeepsPaceAndNoticesAMissedClockOncePastTheLimit) {
  EXPECT_THAT(write(1, {1, -2}), Pair(1, kSuccess));
  // Two clocks pass before this wait, which the limit forgives. After the next wait another clock
  // goes by within 1500 us, and that miss is reported once; the wait after it succeeds again.
  hosted::advance(2500us);
  EXPECT_EQ(waitForClock(), kSuccess);
  EXPECT_THAT(write(1, {3, 4}), Pair(1, kSuccess));
  EXPECT_EQ(waitForClock(), kSuccess);
  hosted::advance(1500us);
  EXPECT_EQ(waitForClock(), kSampleClockMissed);
  EXPECT_EQ(waitForClock(), kSuccess);
  EXPECT_EQ(engine.takeCodes(), (tCodes{{5, 1}, {1, -2}, {5, 3}, {1, 4}}));

  reach(kCommitted);
  EXPECT_EQ(task.softwareActions().isDoneEvents(), 1u);
  EXPECT_EQ(waitForClock(3), kOperationTimeout);
  reach(kStarted);
  EXPECT_THAT(write(2, {1, 2, 3, 4}), Pair(2, kSuccess));
  EXPECT_EQ(waitForClock(), kSuccess);
  EXPECT_EQ(waitForClock(), kSuccess);
}

TEST_P(IlvarWaitModeThreaded, AnInterruptEndsAnEndlessWaitAndLaterWrites) {
  // With the timer stopped no clock will come, and only the interrupt can end the wait. It ends as
  // a success; the abort shows in the write that follows.
  send(timing, kActionStop);
  hosted::tThread hand([&] {
    hosted::advance(1ms);
    tStatus2 status;
    task.interrupt(status);
  });
  EXPECT_EQ(waitForClock(kWaitForever), kSuccess);
  EXPECT_THAT(write(1, {1, 2}), Pair(0, kOperationAborted));
}

INSTANTIATE_TEST_SUITE_P(, IlvarWaitModeThreaded, testing::Values(0, 1, 2));

TEST_F(IlvarSinglePointThreaded, ALinkedActionAlsoHearsTheFIFO) {
  timingSettings.link.linkedRuntimePrimitiveId = 7;
  task.addPeer(7, scheduler);
  build();
  reach(kStarted);
  // Five updates at 1 ms, each told twice, make the ten notices from 0 to 9.
  hosted::advance(5ms);
  reach(kCommitted);
  // Each update is heard twice, from the timer and from the FIFO, and the counts take turns.
  std::vector<std::string> expected = {"start"};
  for (int count = 0; count < 10; ++count) expected.push_back("notify " + std::to_string(count));
  expected.push_back("stop");
  EXPECT_EQ(scheduler.action().calls(), expected);
}

TEST_F(IlvarSinglePointThreaded, ReportsAndAcknowledgesWhatTheEngineSaysOfAWrite) {
  settings.data.waitMode = 1;
  build();
  reach(kStarted);
  const struct {
    u32 pushed;
    u32 warnOnly;
    i32 code;
  } kCases[] = {
      {model::tAnalogOutput::kWriteMissedUpdate, 0, kWriteMissedUpdate},
      {model::tAnalogOutput::kWriteLate, 0, kWriteLate},
      {model::tAnalogOutput::kWriteLate, 1, kWriteLateWarning},
      {model::tAnalogOutput::kWriteMissedUpdate | model::tAnalogOutput::kWriteLate, 1, kWriteMissedUpdateWarning}};
  for (const auto& row : kCases) {
    settings.data.warnOnly = row.warnOnly;
    ASSERT_EQ(reconfigure(transfer, settings), kSuccess);
    engine.pushedErrors = row.pushed;
    hosted::advance(1ms);
    // An error ends the write after its first scan, and a warning lets both through. When both
    // flags are pushed, the missed update is the one reported. The flags are back at 0 afterwards,
    // so the write has acknowledged them.
    EXPECT_THAT(write(2, {1, 2, 3, 4}), Pair(row.warnOnly ? 2 : 1, row.code));
    EXPECT_EQ(engine.pushedErrors, 0u);
  }
}

TEST_F(IlvarSinglePointThreaded, CommitsOnlyChannelsThatHaveARegister) {
  build();
  reach(kConnected);
  EXPECT_THAT(write(1, {1, 2}), Pair(0, kBadPointer));
  const auto commit = [&](const std::vector<u32>& channels) {
    settings.data.channels.assign(channels);
    reconfigure(transfer, settings);
    return goTo(kCommitted);
  };
  // Channel numbers end at 15 and the list at sixteen entries: channel 16 is refused, and so are
  // 17 entries, while sixteen times channel 15 passes. A write then needs sixteen codes, and 15
  // are too few.
  EXPECT_EQ(commit({3, 16}), kBadState);
  EXPECT_EQ(commit(std::vector<u32>(17)), kBadState);
  EXPECT_THAT(board.writes(), IsEmpty());
  settings.data.waitMode = 3;
  EXPECT_EQ(commit({3}), kBadSelector);
  settings.data.waitMode = 0;
  EXPECT_EQ(commit(std::vector<u32>(16, 15)), kSuccess);
  EXPECT_THAT(write(1, std::vector<i16>(15)), Pair(0, kBadState));
  EXPECT_THAT(send(transfer, kActionArm), FailsAt(kNotSupported, "tKRX9OutputHWTSPControllerPrimitive", 175));
}

TEST_F(IlvarSinglePointThreaded, ALostClockOrAccessoryReachesTheWriter) {
  timingSettings.data.externalReference = 1;
  build();
  reach(kStarted);
  // A second observer does not push the first one out.
  tStatus2 second;
  notifier().attach(nullptr, second);
  EXPECT_EQ(second.getCode(), kBadState);

  // The first fault is the one the writer hears of.
  iPLLPrimitive& pll = get<iPLLPrimitive>(nResourceNames::kPLLResource);
  hosted::notifyObservers(pll, kPLLUnlocked);
  hosted::notifyObservers(pll, kPLLFaultBit3);
  EXPECT_THAT(write(1, {1, 2}), Pair(0, kPLLUnlocked));

  reach(kConnected);
  reach(kStarted);
  port.setPowerGood(false);
  hosted::settle();
  EXPECT_EQ(engine.state(), model::tAnalogOutput::kIdle);
  EXPECT_EQ(waitForClock(), kAccessoryAbsent);
}

TEST_F(IlvarSinglePointThreaded, UserModeCanFollowTheUpdatesInItsMapping) {
  build();
  EXPECT_THAT(send(transfer, kControlMapStatusMemory, {}, 16),
              FailsAt(kBadPointer, "tOutputHWTSPControllerSupervisor", 209));
  reach(kStarted);
  ASSERT_EQ(send(transfer, kControlMapStatusMemory, {}, 16).getCode(), kSuccess);
  struct {
    const u32* memory;
    u32 size;
    u32 offset;
  } mapping{};
  // Eight bytes of address and two u32 fill the 16 of the reply. The offset 64 counts bytes, so
  // the word to watch is number 16, and it shows 3 after three updates.
  std::memcpy(&mapping, reply.data(), sizeof(mapping));
  ASSERT_EQ(mapping.offset, 64u);
  hosted::advance(3500us);
  EXPECT_EQ(mapping.memory[mapping.offset / sizeof(u32)], 3u);

  // A request without a block keeps the mapping; another process is refused, and is told nothing of it.
  EXPECT_THAT(send(transfer, kControlMapStatusMemory), FailsAt(kBadPointer, "tParameterBlockValidateHelper", 30));
  hosted::setProcessId(hosted::kDefaultProcessId + 1);
  EXPECT_THAT(send(transfer, kControlMapStatusMemory, {}, 16),
              FailsAt(kBadState, "tOutputHWTSPControllerSupervisor", 275));
  // The first process comes back before the unmap, since the mapping is its own.
  hosted::setProcessId(hosted::kDefaultProcessId);
  EXPECT_EQ(reply, tBytes(16));
  EXPECT_EQ(send(transfer, kControlUnmapStatusMemory).getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelVarnel100
