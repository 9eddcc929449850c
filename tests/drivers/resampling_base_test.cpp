/*
 * Checks the behaviour that the resampling families share, by sending numeric codes to a modelled
 * board and comparing status codes, reply bytes and recorded register writes. The fixture opens
 * the module and then clears the board's record, so a test sees only the accesses that it causes
 * itself. Driver codes go through codeOf() and control(); supervisor codes go through ask(),
 * usually after goTo() has moved the supervisor's task on. The last two tests do without the
 * modelled hardware: one drives a driver that has no resources, the other compares engine counts
 * as plain data.
 */
#include "drivers/resampling/engine_family.h"
#include "drivers/resampling/resampling_driver.h"
#include "frame/device_codes.h"
#include "host/task_steps.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/frequency_measurer.h"
#include "model/modules/teds/teds_engine.h"
#include "platform/hosted/kernel/registry.h"
#include "platform/hosted/routing/routing.h"
#include "registers/identifiers.h"
#include "settings/task_settings.h"
#include "supervisors/base/teds_codes.h"
#include "supervisors/calibration/tcxo_supervisor.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What all resampling drivers have, tested on a Jastro module.
namespace host {
namespace {

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kConfigurePLL = 80;

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlMeasureTCXO = 0x101;
// The input is one u32, the channel; the tests ask for 8 bytes back, which must equal the sensor's
// `rom`.
constexpr u32 kControlReadTEDSROM = 412;

using namespace nDriverControl;
using enum hosted::tTaskState;
using model::tClocking;
using testing::ElementsAre;
using testing::IsEmpty;

class ResamplingBase : public tDeviceFixture {
 protected:
  // A constructor cannot use ASSERT_EQ, which returns a value, so a failed open is reported here
  // and the test body still runs. clearRecord() comes after the open because the tests compare the
  // whole list of writes.
  explicit ResamplingBase(bool simulated = false, const char* model = "8673") : tDeviceFixture(model, simulated) {
    EXPECT_EQ(open(), kSuccess);
    board.clearRecord();
  }

  /// Sends a code to a supervisor. The output block is left in `reply`.
  i32 ask(iPrimitiveSupervisor* supervisor, u32 code, tBytes in = {}, u32 outSize = 0) {
    // Filling with 0xEE tells an untouched reply from a written one: a test that expects a u32 of
    // 0 passes only if the supervisor really wrote the zeros.
    reply.assign(outSize, 0xEE);
    tDelegatingControlParameterBlock inBlock(in.data(), static_cast<u32>(in.size()));
    tDelegatingControlParameterBlock outBlock(reply.data(), outSize);
    tStatus2 own;
    // An empty `in` or an `outSize` of 0 is passed as a null pointer, not as a block of length 0.
    // The tests use this to provoke the answer to a missing block.
    supervisor->control(code, in.empty() ? nullptr : &inBlock, outSize == 0 ? nullptr : &outBlock, own);
    return own.getCode();
  }
  // The local status keeps transitions that are expected to fail out of the fixture's `status`.
  static i32 goTo(tTask& task, hosted::tTaskState state) {
    tStatus2 own;
    task.goTo(state, own);
    return own.getCode();
  }

  iPrimitiveSupervisor* addTCXO(tTask& task) {
    tResamplingVibrex_TCXOSettings settings;
    settings.identifier = module.identifier("TimebaseCal");
    return addSupervisor(task, "tResamplingVibrex_TCXOSupervisor", "tResamplingVibrex_TCXOSettings", settings, status);
  }
  // Of the two modes used here, 1 lets the task read a sensor's ROM, while with 0 it holds its
  // channels but that code ends in kBadPointer.
  tTEDSSettings tedsSettings(u32 mode, std::vector<u32> channels) {
    tTEDSSettings settings;
    settings.identifier = module.identifier("TEDSCommunicator");
    settings.mode = mode;
    settings.numbers.assign(channels);
    return settings;
  }
  iPrimitiveSupervisor* addTEDS(tTask& task, u32 mode, std::vector<u32> channels) {
    return addSupervisor(task, "tResamplingVibrex_TEDSSupervisor", "tTEDSSettings", tedsSettings(mode, channels),
                         status);
  }

  tClocking& pll() { return board.get<tClocking>(); }

  tStatus2 status;
};

TEST_F(ResamplingBase, ThePLLIsProgrammedOnlyWithASettingThatWasSent) {
  EXPECT_EQ(codeOf(kConfigurePLL), kBadPointer);
  // Three bytes cannot hold the u32 setting. The code differs from that for a missing block, and
  // neither case may reach a register.
  EXPECT_EQ(codeOf(kConfigurePLL, {1, 2, 3}), kBadState);
  EXPECT_THAT(board.writes(), IsEmpty());

  EXPECT_EQ(codeOf(kConfigurePLL, packed(u32{0x800})), kSuccess);
  EXPECT_EQ(pll().setting(), 0x800u);
  EXPECT_FALSE(pll().usesBackplaneClock());
}

TEST_F(ResamplingBase, AfterALoadFailureThePLLIsLeftAlone) {
  close();
  EXPECT_EQ(codeOf(kConfigurePLL, packed(u32{0x800})), kBadPointer);

  board.stickHigh(0x20008, 1u << 31);  // the oldest version that the FPGA is compatible with
  // The open succeeds in spite of the version; the failure shows only when a resource is reserved.
  // The PLL code then reports success too, so the empty record is what proves that nothing was
  // programmed.
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(reservation("ChannelInterface"), kFPGATooNew);
  board.clearRecord();
  EXPECT_EQ(codeOf(kConfigurePLL, packed(u32{0x800})), kSuccess);
  EXPECT_THAT(board.writes(), IsEmpty());
}

TEST_F(ResamplingBase, ASoftResetKeepsTheSettingAndAsksTheRegistryForTheSource) {
  EXPECT_THAT(control(kSoftReset), FailsAt(kBadState, "tResamplingVibrex_PLLPrimitive", 289));
  EXPECT_THAT(board.writes(), IsEmpty());

  control(kConfigurePLL, packed(u32{0x345}));
  // Set after the setting was sent, so it can only be the reset that reads it. The stored 0x345 is
  // then written twice, the second time with 0x1000 added, which gives 0x1345.
  hosted::setRegistryValue(hosted::parametersKey(), u"InitPLLSourceToPXIeClk100", 7);
  board.clearRecord();
  EXPECT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_THAT(pll().writes(0x10), ElementsAre(W32(0, 64), W32(8, 0x345), W32(8, 0x1345), W32(0, 1)));

  EXPECT_EQ(codeOf(kResetWithReboot), kSuccess);
  EXPECT_EQ(codeOf(kSoftReset), kBadState) << "a reboot forgets it";
}

TEST_F(ResamplingBase, TheSelfTestFailsOnlyOnPermanentFaultsOfThePLL) {
  const std::pair<u32, i32> cases[] = {{tClocking::kLockLost | tClocking::kFaultBit3, kSuccess},
                                       {tClocking::kFaultBit4, kPLLFaultBit4}};
  for (const auto& [faults, code] : cases) {
    pll().fail(faults);
    // The return value and the status must agree: true goes with kSuccess, false with the fault's
    // code.
    EXPECT_EQ(module.selfTest(status), code == kSuccess);
    EXPECT_EQ(status.getCode(), code);
  }
}

TEST_F(ResamplingBase, TheSharedRoutesStopAtAnUnknownRegister) {
  constexpr u32 kSharedRoutes = 3;
  const tRoute routes[] = {{makeFieldId(10, 2), 5}, {makeFieldId(11, 0), 1}, {makeFieldId(9, 1), 1}};
  hosted::findRoutable(module.guid, kSharedRoutes, status)->routeList(routes, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
  // Only the first route leaves a write: register 10 lies at offset 10 * 4 = 0x28, and the value 5
  // arrives shifted by four bits as 0x50. The second route ends the list, so the third leaves
  // nothing.
  EXPECT_THAT(board.writes(), ElementsAre(W32(0x20380 + 0x28, 0x50)));
}

TEST_F(ResamplingBase, TheTCXOIsMeasuredOnlyWhileItIsReserved) {
  auto& measurer = board.get<model::tFrequencyMeasurer>();
  tTask task;
  iPrimitiveSupervisor* const tcxo = addTCXO(task);
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO, {}, 4), kBadPointer);
  ASSERT_EQ(goTo(task, kStarted), kSuccess);
  // The same code as before the start, but now for another reason: the task is started and the
  // output block is missing.
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO), kBadPointer);
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO + 1, {}, 4), kNotSupported);
  // Reads count here as well as writes, so neither the refused requests nor the start of the task
  // touched the board.
  EXPECT_THAT(board.accesses(), IsEmpty());

  measurer.count = 0xABCDEF;
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO, {}, 4), kSuccess);
  EXPECT_EQ(reply, packed(u32{0xABCDEF}));

  // Three bytes are too few for the u32 count, which yields a warning instead of kBadPointer.
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO, {}, 3), kEndOfBufferWarning);

  measurer.valid = false;
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO, {}, 4), kMeasurementInvalid);
  EXPECT_EQ(reply, packed(u32{0}));

  // `valid` is still false from the step before, so this also shows that the timeout takes
  // precedence over an invalid measurement.
  measurer.stuckBusy = true;
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO, {}, 4), kHardwareTimeout);
  // The list covers all four requests since the start, and the order counts: three writes of 1,
  // then a single 2.
  EXPECT_THAT(measurer.writes(8), ElementsAre(W32(0, 1), W32(0, 1), W32(0, 1), W32(0, 2)));
}

TEST_F(ResamplingBase, TEDSCodesNeedTheCommunicator) {
  model::tOneWireMemory& sensor = board.get<model::tResamplingTEDSEngine>().plug(2, 32);
  tTask channelsOnly, task;
  // Channel 0 here and channel 2 below do not overlap, so both tasks can hold their reservations
  // at once.
  iPrimitiveSupervisor* const mute = addTEDS(channelsOnly, 0, {0});
  iPrimitiveSupervisor* const teds = addTEDS(task, 1, {2});
  ASSERT_EQ(goTo(channelsOnly, kReserved), kSuccess);
  ASSERT_EQ(goTo(task, kStarted), kSuccess);

  EXPECT_EQ(ask(mute, kControlReadTEDSROM, packed(u32{2}), 8), kBadPointer);
  EXPECT_EQ(ask(teds, kControlReadTEDSROM, packed(u32{2}), 8), kSuccess);
  EXPECT_THAT(reply, testing::ElementsAreArray(sensor.rom));
  // No sensor is plugged into channel 1.
  EXPECT_EQ(ask(teds, kControlReadTEDSROM, packed(u32{1}), 8), kTEDSNotDetected);
  EXPECT_EQ(ask(teds, kActionCommit), kNotSupported);
}

// Each family's TEDS engine interrupts on its own bit of the module-wide word.
struct TEDSOfEachFamily : ResamplingBase, testing::WithParamInterface<const char*> {
  // GetParam() is static, so it can be called here although the ResamplingBase part is built
  // before the WithParamInterface part.
  TEDSOfEachFamily() : ResamplingBase(false, GetParam()) {}
};

TEST_P(TEDSOfEachFamily, ReadsASensorsROM) {
  model::tOneWireMemory& sensor = board.get<model::tResamplingTEDSEngine>().plug(0, 32);
  tTask task;
  iPrimitiveSupervisor* const teds = addTEDS(task, 1, {0});
  ASSERT_EQ(goTo(task, kStarted), kSuccess);
  EXPECT_EQ(ask(teds, kControlReadTEDSROM, packed(u32{0}), 8), kSuccess);
  EXPECT_THAT(reply, testing::ElementsAreArray(sensor.rom));
}

INSTANTIATE_TEST_SUITE_P(, TEDSOfEachFamily, testing::Values("8673", "8553", "8684"));

TEST_F(ResamplingBase, TEDSChannelsAreReservedAllOrNothingAndGivenBackAfterNewSettings) {
  tTask holder, task;
  iPrimitiveSupervisor* const holding = addTEDS(holder, 0, {3});
  addTEDS(task, 1, {1, 3});
  ASSERT_EQ(goTo(holder, kReserved), kSuccess);
  // Channel 3 is taken, so the whole reservation fails. The communicator and channel 1 must then
  // be free again, which the next two checks show.
  EXPECT_EQ(goTo(task, kReserved), kResourceReserved);
  EXPECT_EQ(reservation("TEDSCommunicator"), kSuccess);
  EXPECT_EQ(reservation("TEDSChannel", 1), kSuccess);

  holding->configure(tedsSettings(0, {0, 2}), status);
  // Leaving the reserved state must free channel 3, which was reserved under the old settings,
  // although the new ones name only 0 and 2. Otherwise `task` could not get channels 1 and 3 next.
  goTo(holder, kLinked);
  EXPECT_EQ(goTo(task, kReserved), kSuccess);
  EXPECT_EQ(goTo(holder, kReserved), kSuccess);
  EXPECT_EQ(reservation("TEDSChannel", 2), kResourceReserved);
}

class SimulatedResamplingBase : public ResamplingBase {
 protected:
  SimulatedResamplingBase() : ResamplingBase(true) {}
};

TEST_F(SimulatedResamplingBase, MeasuresNothingAndResetsWithoutASetting) {
  // On the real module the same code without a setting fails with kBadState.
  EXPECT_EQ(codeOf(kSoftReset), kSuccess);
  tTask task;
  iPrimitiveSupervisor* const tcxo = addTCXO(task);
  goTo(task, kReserved);
  EXPECT_EQ(ask(tcxo, kControlMeasureTCXO, {}, 4), kSuccess);
  EXPECT_EQ(reply, packed(u32{0}));
}

/// A family without hardware, which only notes what it is told to debounce with.
class tDebouncingDriver final : public tResamplingVibrexDriver {
 public:
  std::vector<u32> applied;

 private:
  // Assigns rather than appends, so `applied` holds just the latest pair.
  void applyPLLDebounce(u32 high, u32 low, tStatus2&) override { applied = {high, low}; }
  void addRegisterLayouts(tStatus2&) override {}
  void createEEPROM(tStatus2&) override {}
  void createResources(tStatus2&) override {}
  void createResourcePools(tStatus2&) override {}
  void createRoutables(tStatus2&) override {}
  void destroyResources(tStatus2&) override {}
};

TEST_F(ResamplingBase, TheDebounceParametersAreReadAnewEachTime) {
  tDebouncingDriver driver;
  const auto configure = [&] {
    tBytes setting = packed(u32{1});
    tDelegatingControlParameterBlock in(setting.data(), sizeof(u32));
    tStatus2 own;
    driver.control(kConfigurePLL, &in, nullptr, own);
    // createResources() makes nothing, so the code fails for want of a PLL, yet the debounce
    // values have been handed over by then.
    EXPECT_EQ(own.getCode(), kBadPointer) << "it has no PLL";
    return driver.applied;
  };
  // 500 and 90 apply while the registry holds neither value. After the change the same driver
  // object passes 12, so it keeps no earlier reading, and the high value stays at 500.
  EXPECT_THAT(configure(), ElementsAre(500, 90));
  hosted::setRegistryValue(hosted::parametersKey(), u"PLLDebounceLow", 12);
  EXPECT_THAT(configure(), ElementsAre(500, 12));
}

TEST(EngineFamily, TakesOnlyTheEngineCountsOfItsCapabilityRecord) {
  using nQelVarnel100::tEngineBases;
  using nQelVarnel100::tEngineGroup;
  constexpr tEngineBases kTwo[2] = {};
  // A group without a direction counts towards `engineCount`, a kOutput group towards
  // `outputEngineCount`. Both must match exactly: two engines fail against 3 and also against 1,
  // and a count left out stands for none.
  const tEngineGroup inputs[] = {{.engines = kTwo}};
  const tEngineGroup both[] = {{.engines = kTwo}, {.direction = tEngineGroup::kOutput, .engines = kTwo}};
  const struct {
    std::span<const tEngineGroup> groups;
    tDeviceCaps caps;
    bool match;
  } cases[] = {
      {inputs, {.engineCount = 2}, true},
      {inputs, {.engineCount = 3}, false},
      {inputs, {.engineCount = 1}, false},
      {inputs, {.engineCount = 2, .outputEngineCount = 2}, false},
      {both, {.engineCount = 2, .outputEngineCount = 2}, true},
      {both, {.engineCount = 2}, false},
  };
  for (const auto& c : cases) {
    // `c` must be a reference, since its address gives the index of the failing case.
    EXPECT_EQ(nQelVarnel100::engineCountsMatch(c.groups, c.caps), c.match) << "case " << &c - cases;
  }
}

}  // namespace
}  // namespace host
