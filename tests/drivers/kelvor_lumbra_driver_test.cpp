#include <numeric>

#include <qel/krx9/resource_names.h>

#include "drivers/routing/device_node.h"
#include "host/controller_input.h"
#include "host/kelvor_task.h"
#include "host/lumbra_task.h"
#include "host/task_steps.h"
#include "model/accessories/port.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/shared_errors.h"
#include "platform/hosted/krx9/recorders.h"
#include "platform/hosted/routing/routing.h"
#include "supervisors/identifiers/set_exclusive_identifier.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What the Kelvor and Lumbra drivers do of their own: the steps of their self-tests, the codes that they serve and
// refuse, what a reset brings back, how their routables and synchronizers are wired, what they publish and how, and how
// an open that meets a failed allocation tells of it.
namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using namespace std::chrono_literals;
using enum hosted::tTaskState;
using model::tClocking;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kModule = 0x20000;
constexpr u32 kScratch = kModule + 0x0C;
constexpr u32 kPLLConfiguration = kModule + 0x58;
constexpr u32 kEndpointInterruptEnables = kModule + 0x2208;
constexpr u32 kEndpointCommand = kModule + 0x2204;
// What the base's self-test code reports when the test is false without an error, and what the PLL reports.
constexpr i32 kSelfTestFalse = -200020;
constexpr i32 kPLLFault0x800 = -201507;
constexpr i32 kPLLFault0x200 = -201504;
constexpr i32 kPLLNoLock = -201366;
constexpr char kDriverBase[] = "tPXIe_VXDriver";
constexpr u32 kSelfTestFailedLine = 289;

// The framework's number for the resampling drivers' PLL code, as it sends it.
constexpr u32 kConfigurePLL = 80;

/// A step of a self-test made to fail, and what the self-test then answers.
struct tStep {
  const char* name;
  std::function<void(model::tBoard&)> plant;
  i32 code;
};

// ---- Kelvor: the self-test, model by model

struct tKelvorModel {
  const char* number;
  u16 productID;
  u16 signature;
  /// Another model's signature.
  u16 foreign;
};

class KelvorSelfTest : public tDeviceFixture, public testing::WithParamInterface<tKelvorModel> {
 protected:
  KelvorSelfTest() : tDeviceFixture(GetParam().number) {}
};

TEST_P(KelvorSelfTest, ComparesTheLowHalfWalksTheScratchRegisterAndLeavesThePLLAlone) {
  const tKelvorModel& model = GetParam();
  const u32 identification = u32{model.productID} << 16 | model.signature;
  ASSERT_EQ(board.get<model::tCommonBlock>().identification, identification) << "the model's own identity";
  const tStep steps[] = {
      {"nothing planted", [](model::tBoard&) {}, kSuccess},
      {"any high half",
       [&](model::tBoard& b) { b.get<model::tCommonBlock>().identification = 0xFFFF0000 | model.signature; }, kSuccess},
      {"no high half", [&](model::tBoard& b) { b.get<model::tCommonBlock>().identification = model.signature; },
       kSuccess},
      {"another model's signature",
       [&](model::tBoard& b) {
         b.get<model::tCommonBlock>().identification = u32{model.productID} << 16 | model.foreign;
       },
       kSelfTestFalse},
      {"a signature bit off",
       [&](model::tBoard& b) { b.get<model::tCommonBlock>().identification = identification ^ 0x0100; },
       kSelfTestFalse},
      {"scratch bit 9 stuck low", [](model::tBoard& b) { b.stickLow(kScratch, 1u << 9); }, kSelfTestFalse},
      {"scratch bit 30 stuck high", [](model::tBoard& b) { b.stickHigh(kScratch, 1u << 30); }, kSelfTestFalse},
      // The PLL check of the resampling drivers is not this family's.
      {"the PLL's fault 0x800", [](model::tBoard& b) { b.get<tClocking>().fail(tClocking::kFaultBit6); }, kSuccess},
      {"the PLL's fault 0x200", [](model::tBoard& b) { b.get<tClocking>().fail(tClocking::kFaultBit4); }, kSuccess},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_EQ(open(), kSuccess);
    step.plant(board);
    const tStatus2 answer = control(kSelfTest);
    if (step.code == kSuccess) {
      EXPECT_EQ(answer.getCode(), kSuccess);
    } else {
      // The family reports nothing of its own; the base says that the test failed.
      EXPECT_THAT(answer, FailsAt(step.code, kDriverBase, kSelfTestFailedLine));
    }
    board.unstick(kScratch);
    board.get<model::tCommonBlock>().identification = identification;
    ASSERT_EQ(close(), kSuccess);
  }
}

INSTANTIATE_TEST_SUITE_P(, KelvorSelfTest,
                         testing::Values(tKelvorModel{"8514", 0x3A14, 0x8514, 0x8517},
                                         tKelvorModel{"8517", 0x3A15, 0x8517, 0x8514},
                                         tKelvorModel{"8521", 0x3A19, 0x8521, 0x8526},
                                         tKelvorModel{"8526", 0x3A1C, 0x8526, 0x8521}),
                         [](const auto& info) { return std::string(info.param.number); });

// ---- Lumbra: the self-test

class LumbraDriver : public tDeviceFixture {
 protected:
  LumbraDriver() : tDeviceFixture("8557") {}

  tClocking& pll() { return board.get<tClocking>(); }
};

TEST_F(LumbraDriver, ComparesBothHalvesWalksTheScratchRegisterAndChecksThePLL) {
  constexpr u32 kIdentity = 0x3A428557;
  ASSERT_EQ(board.get<model::tCommonBlock>().identification, kIdentity);
  const tStep steps[] = {
      {"nothing planted", [](model::tBoard&) {}, kSuccess},
      {"another product in the high half",
       [](model::tBoard& b) { b.get<model::tCommonBlock>().identification = 0x3A438557; }, kSelfTestFalse},
      {"another signature in the low half",
       [](model::tBoard& b) { b.get<model::tCommonBlock>().identification = 0x3A428553; }, kSelfTestFalse},
      {"scratch bit 0 stuck high", [](model::tBoard& b) { b.stickHigh(kScratch, 1u << 0); }, kSelfTestFalse},
      {"scratch bit 31 stuck low", [](model::tBoard& b) { b.stickLow(kScratch, 1u << 31); }, kSelfTestFalse},
      {"the PLL's fault 0x800", [](model::tBoard& b) { b.get<tClocking>().fail(tClocking::kFaultBit6); },
       kPLLFault0x800},
      {"the PLL's fault 0x200", [](model::tBoard& b) { b.get<tClocking>().fail(tClocking::kFaultBit4); },
       kPLLFault0x200},
      // Only the two permanent ones.
      {"the PLL's lock lost", [](model::tBoard& b) { b.get<tClocking>().fail(tClocking::kLockLost); }, kSuccess},
  };
  for (const tStep& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_EQ(open(), kSuccess);
    step.plant(board);
    const tStatus2 answer = control(kSelfTest);
    EXPECT_EQ(answer.getCode(), step.code);
    if (step.code == kSelfTestFalse) {
      EXPECT_THAT(answer, FailsAt(step.code, kDriverBase, kSelfTestFailedLine));
    }
    board.unstick(kScratch);
    board.get<model::tCommonBlock>().identification = kIdentity;
    ASSERT_EQ(close(), kSuccess);
  }
}

// It asks every 10 ms.
TEST_F(LumbraDriver, WaitsTenSecondsForThePLL) {
  constexpr u32 kPLLState = kModule + 0x54;
  for (const auto& [busyFor, code] : {std::pair{9900ms, kSuccess}, {10100ms, kPLLNoLock}}) {
    ASSERT_EQ(open(), kSuccess);
    board.clearRecord();
    {
      const auto guard = board.lock();
      pll().stuckBusy = true;
      board.schedule().after(busyFor, [this] { pll().stuckBusy = false; });
    }
    const hosted::tTime before = hosted::now();
    const tStatus2 answer = control(kSelfTest);
    const hosted::tTime taken = hosted::now() - before;
    if (code == kSuccess) {
      EXPECT_EQ(answer.getCode(), kSuccess);
      EXPECT_GE(taken, 9900ms);
      EXPECT_LT(taken, 10s);
    } else {
      EXPECT_THAT(answer, FailsAt(code, "tHardwarePollingTimer", 62));
      EXPECT_GE(taken, 10s);
      EXPECT_LT(taken, 10100ms);
    }
    const size_t polls = board.accesses({kPLLState, 4}).size();
    EXPECT_GE(polls, busyFor < 10s ? 985u : 995u);
    EXPECT_LE(polls, busyFor < 10s ? 1000u : 1010u);
    hosted::advance(1s);
    ASSERT_EQ(close(), kSuccess);
  }
}

// ---- Both: codes, hooks and resets

struct tFamilyModel {
  const char* number;
  /// Of the resampling engines' shared-resources block.
  u32 sharedResources;
  const char* topography;
  tRoutingFamily routing;
  /// Of the accessory's board-services block, whose status register is at 0x0C.
  u32 boardServices;
  /// Of the first engine.
  u32 taskManager;

  bool isLumbra() const { return routing == tRoutingFamily::kLumbra; }
};

constexpr tFamilyModel kelvor(const char* number) {
  return {number, 0xB00, "nKelvor::tTopography", tRoutingFamily::kKelvor, 0x80, 0x900};
}
constexpr tFamilyModel kKelvor = kelvor("8517");
constexpr tFamilyModel kLumbra{"8557", 0x500, "nLumbra::tTopography", tRoutingFamily::kLumbra, 0x60, 0x100};
constexpr tFamilyModel kEveryModel[] = {kelvor("8514"), kKelvor, kelvor("8521"), kelvor("8526"), kLumbra};

/// Two reservations of a resource at once: what the second is told.
i32 secondHold(host::tPluggedModule& module, std::string_view name, i32 number) {
  tStatus2 status;
  auto* const global = nQelRokkel100::tResourcePool::instance(status);
  auto identifier = module.identifier(name, number);
  const bool first = global->reserveResource(identifier, nullptr, status) != nullptr;
  tStatus2 second;
  if (first && global->reserveResource(identifier, nullptr, second) != nullptr) {
    global->releaseResource(identifier, nullptr, status);
  }
  if (first) global->releaseResource(identifier, nullptr, status);
  return first ? second.getCode() : status.getCode();
}

class KelvorOrLumbra : public tDeviceFixture, public testing::WithParamInterface<tFamilyModel> {
 protected:
  KelvorOrLumbra() : tDeviceFixture(GetParam().number) { EXPECT_EQ(open(), kSuccess); }

  /// Gives `task` these channels with a buffered synchronizer, and answers its transfer.
  iPrimitiveSupervisor* addTask(hosted::tTask& task, const std::vector<u32>& channels, u32 synchronizer,
                                const tVibrexTimingEngineData& timing, tStatus2& status) {
    iPrimitiveSupervisor* const transfer = host::addResamplingTransfer(task, channels.size(), status);
    if (GetParam().isLumbra()) {
      host::addResamplingTiming(module, task, timing, status);
      host::addLumbraChannels(task, host::lumbraChannels(module, channels, synchronizer, false), status);
    } else {
      host::addKelvorChannels(task, host::kelvorChannels(module, channels), status);
      host::addKelvorTiming(module, task, timing, status);
    }
    return transfer;
  }
};

// Their siblings serve these: front-end status, power-supply faults, the TCXO's codes and the Eskarel's.
TEST_P(KelvorOrLumbra, ServesNoneOfItsSiblingsCodes) {
  board.clearRecord();
  for (const u32 code : {76u, 77u, 78u, 79u, 82u}) {
    for (const size_t size : {0, 4}) {
      EXPECT_THAT(control(code, tBytes(size), size), FailsAt(kNotSupported, kDriverBase, 431))
          << code << " with " << size << " bytes";
    }
  }
  EXPECT_THAT(board.writes(), IsEmpty());
}

TEST_P(KelvorOrLumbra, EachResetOpensAgainAndOnlyTheSoftOneKeepsThePLLSetting) {
  ASSERT_EQ(codeOf(kConfigurePLL, packed(u32{0x345})), kSuccess);
  for (const auto& [reset, keeps] : {std::pair{kSoftReset, true}, {kResetWithReboot, false}}) {
    SCOPED_TRACE(reset);
    board.clearRecord();
    ASSERT_EQ(codeOf(reset), kSuccess);
    // The open that follows turns the endpoint's interrupts off and gives its command once.
    const std::vector<u64> enables = board.writesTo(kEndpointInterruptEnables);
    ASSERT_FALSE(enables.empty());
    EXPECT_EQ(enables.back() & 0xFF, 0u);
    EXPECT_THAT(board.writesTo(kEndpointCommand), ElementsAre(1));
    const std::vector<u64> settings = board.writesTo(kPLLConfiguration);
    EXPECT_EQ(std::ranges::count(settings, 0x345), keeps ? 1 : 0);
    // Only a simulated device has its stream circuits told their simulation word.
    for (u32 stream = 0; stream < 5; ++stream) {
      EXPECT_THAT(board.writesTo(kModule + 0x4000 + 0x2000 * stream + 0x814), IsEmpty()) << "stream " << stream;
    }
    EXPECT_EQ(reservation("ChannelInterface"), kSuccess);
  }
  EXPECT_EQ(codeOf(kSoftReset), kBadState) << "the PLL of the reboot's open was never programmed";
}

TEST_P(KelvorOrLumbra, TheRoutablesRefuseWhatTheyDoNotHave) {
  const u32 shared = kModule + GetParam().sharedResources;
  const nQelWendel210::tRoutingDeviceNode* const node = hosted::findRoutingNode(module.guid);
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->getDescription().topographyClassName, GetParam().topography);
  tStatus2 status;
  EXPECT_EQ(hosted::findRoutable(module.guid, 0, status), nullptr);
  releaseStatus2(status);
  for (u32 index = 1; index <= 4; ++index) {
    iRoutableResource* const engine = hosted::findRoutable(module.guid, index, status);
    ASSERT_NE(engine, nullptr);
    engine->route(8, 1, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    engine->route(2, 1, status);
    EXPECT_THAT(status, FailsAt(kBadSelector, "tVibrexTimingEngineRoutable", 82));
    releaseStatus2(status);
  }
  iRoutableResource* const resources = hosted::findRoutable(module.guid, 5, status);
  ASSERT_NE(resources, nullptr);
  board.clearRecord();
  resources->route(10, 0x1234, status);
  EXPECT_EQ(status.getCode(), kSuccess);
  resources->route(11, 0x5678, status);
  EXPECT_THAT(status, FailsAt(kBadSelector, "tResampTEsSharedResourcesRegMap", 71));
  EXPECT_THAT(board.writes({shared, 0x80}), ElementsAre(W32(0x28, 0x1234)));
  releaseStatus2(status);
  EXPECT_EQ(hosted::findRoutable(module.guid, 6, status), nullptr);
}

// The router's warning that it no longer knows the device (89130) is not passed on.
TEST_P(KelvorOrLumbra, ClosesCleanlyWhenTheRouterHasLostItsNode) {
  tStatus2 status;
  removeRoutingDeviceNode(GetParam().routing, module.guid, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(close(), kSuccess);
}

// The accessory's board-services writes are read back through the block's own status register.
TEST_P(KelvorOrLumbra, PostsTheBoardServicesThroughTheirStatusRegister) {
  board.clearRecord();
  board.get<model::tAccessoryPort>().plug<model::tHemlaAccessory>();
  hosted::advance(2s);
  EXPECT_THAT(board.accesses({kModule + GetParam().boardServices + 0x0C, 4}), testing::Contains(R32(0)));
}

// Lumbra lets its PLL go (64 into the clocking block's command register) before it takes its engines down, Kelvor
// after.
TEST_P(KelvorOrLumbra, TheCloseReleasesThePLLBeforeOrAfterTheEngines) {
  board.clearRecord();
  ASSERT_EQ(close(), kSuccess);
  const model::tAccesses writes = board.writes();
  const auto release = std::ranges::find(
      writes, true, [](const model::tAccess& write) { return testing::Value(write, W32(kModule + 0x50, 64)); });
  ASSERT_NE(release, writes.end());
  const u32 engine = kModule + GetParam().taskManager;
  const auto ofEngine = [&](const model::tAccess& write) {
    return write.offset >= engine && write.offset < engine + 0x80;
  };
  ASSERT_TRUE(std::ranges::any_of(writes, ofEngine));
  if (GetParam().isLumbra()) {
    EXPECT_TRUE(std::none_of(writes.begin(), release, ofEngine));
  } else {
    EXPECT_TRUE(std::none_of(release, writes.end(), ofEngine));
  }
}

// The four Kelvor models open alike.
class KelvorOrLumbraOpen : public KelvorOrLumbra {
 protected:
  /// Tasks that together need every engine, channel, bank and buffered synchronizer read their first points.
  i32 useEverything() {
    tStatus2 status;
    if (GetParam().isLumbra()) {
      std::array<hosted::tTask, 4> tasks;
      for (u32 channel = 0; channel < 4; ++channel) {
        const std::vector<u32> channels = {channel};
        iPrimitiveSupervisor* const transfer =
            addTask(tasks[channel], channels, channel, host::resamplingTiming(channels), status);
        tasks[channel].goTo(kStarted, status);
        const host::tSamples samples = host::readPoints(transfer, channels, 1, status);
        if (status.isNotFatal()) host::checkAgainstModel(samples, status, samples.points[0][0] >> 8);
      }
      return status.getCode();
    }
    std::vector<u32> channels(32);
    std::iota(channels.begin(), channels.end(), 0);
    hosted::tTask task;
    iPrimitiveSupervisor* const transfer = addTask(task, channels, 0, host::resamplingTiming(channels), status);
    task.goTo(kStarted, status);
    host::checkAgainstModel(host::readPoints(transfer, channels, 2, status), status);
    return status.getCode();
  }
};

// A failed allocation in the open is told, by the open or as the device's load failure. An open that tells of none has
// published all that a clean one does, in the same order, programmed the module's FPGA alike, and serves every task.
TEST_P(KelvorOrLumbraOpen, MeetsAFailedAllocationBySayingSoOrByDoingItAll) {
  const auto published = [] {
    std::vector<std::string> names;
    for (const hosted::tPoolChange& change : hosted::poolChanges()) {
      if (change.added) names.push_back(change.resource);
    }
    return names;
  };
  // From the endpoint's command on, which comes after all that the open takes down of one that failed before it.
  const auto programmed = [&] {
    const model::tAccesses writes = board.writes();
    auto write = std::ranges::find(writes, kEndpointCommand, &model::tAccess::offset);
    model::tAccesses ofFPGA;
    for (; write != writes.end(); ++write) {
      if (write->offset >= kModule && write->offset < kModule + 0x2000) ofFPGA.push_back(*write);
    }
    return ofFPGA;
  };
  const auto recordNext = [&] {
    close();
    hosted::forgetPoolChanges();
    board.clearRecord();
  };
  recordNext();
  ASSERT_EQ(open(), kSuccess);
  const std::vector<std::string> cleanNames = published();
  const model::tAccesses cleanWrites = programmed();
  ASSERT_FALSE(cleanWrites.empty());
  ASSERT_EQ(useEverything(), kSuccess);
  u64 told = 0;
  for (u64 n = 1;; ++n) {
    SCOPED_TRACE(testing::Message() << "allocation " << n);
    recordNext();
    hosted::failAllocation(n);
    const i32 code = open();
    if (!hosted::stopFailingAllocations()) break;
    if (code != kSuccess || codeOf(kGetLoadFailure) != kSuccess) {
      ++told;
      continue;
    }
    EXPECT_EQ(published(), cleanNames);
    EXPECT_EQ(programmed(), cleanWrites);
    EXPECT_EQ(useEverything(), kSuccess);
  }
  EXPECT_GT(told, 0u);
}

// Which resources one task holds alone (-50103 for a second), and which any number share.
TEST_P(KelvorOrLumbra, HoldsItsResourcesAloneOrShared) {
  constexpr i32 kReserved = -50103;
  std::vector<std::tuple<const char*, i32, i32>> rows = {
      {"TemperatureSensor", 0, kReserved}, {"PXIe_VX_Accessory", 0, kSuccess}, {"PXIe_VX_Accessory", 1, kSuccess}};
  if (GetParam().isLumbra()) {
    rows = {{"TemperatureSensor", 0, kReserved},
            {"RawDataPrim", 0, kReserved},
            {"ResamplingVibrexDspBuffered", 3, kReserved},
            {"ResamplingVibrexDspHWTSP", 0, kReserved},
            {"GenPurpose_A", 0, kSuccess},
            {"PXIe_VX_Accessory", 0, kSuccess}};
  }
  for (const auto& [name, number, code] : rows) EXPECT_EQ(secondHold(module, name, number), code) << name << number;
}

// Each pool that tasks share by owner has the one set 0: a reservation of set 1 is refused.
TEST_P(KelvorOrLumbra, ItsPoolsOfOwnersHaveOneSet) {
  std::vector<std::pair<const char*, i32>> pools = {{"GenPurpose_B", 0}, {"GenPurpose_C", 0}};
  if (!GetParam().isLumbra())
    pools = {{"PXIe_VX_AdcBank", 0}, {"PXIe_VX_AdcBank", 1}, {"PXIe_VX_AdcBank", 2}, {"PXIe_VX_AdcBank", 3}};
  for (const auto& [name, number] : pools) {
    for (const u32 set : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << name << " " << number << ", set " << set);
      tStatus2 status;
      auto* const global = nQelRokkel100::tResourcePool::instance(status);
      tSetExclusiveIdentifier sets;
      sets.setSets({set}, status);
      auto identifier = module.identifier(name, number);
      identifier.setNextIdentifier(&sets, status);
      const bool granted = global->reserveResource(identifier, nullptr, status) != nullptr;
      EXPECT_EQ(granted, set == 0);
      EXPECT_EQ(status.isFatal(), set != 0);
      if (granted) global->releaseResource(identifier, nullptr, status);
    }
  }
}

// The pools give the first engine's.
TEST_P(KelvorOrLumbra, TheFirstEngineStreamsThroughItsOwnCircuit) {
  const hosted::tMappedIORecord& dma = hosted::recordOf(get<iMappedIOResource>(nResourceNames::kDMAMappedIO));
  const u64 bar = dma.address - 0x4000;
  EXPECT_EQ(dma, (hosted::tMappedIORecord{bar + 0x4000, 0x1000, {0, 0, 0x1000}, 0, 0}));
  EXPECT_EQ(hosted::recordOf(get<iMappedIOResource>(nResourceNames::kSubsystemWithStreamCircuitMappedIO)),
            (hosted::tMappedIORecord{bar + 0x24000, 0x1000, {1, 0xC00, 0x90}, 4, 1}));
  const tTransferDescriptor& transfer =
      hosted::recordOf(get<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName)).transfer;
  EXPECT_EQ(transfer, (tTransferDescriptor{.deviceParameter = transfer.deviceParameter,
                                           .streamParameter = transfer.deviceParameter,
                                           .isInput = 1,
                                           .inputMask = 0xFFFFFFFF}));
  EXPECT_NE(transfer.deviceParameter, 0);
}

// A running task on engine 0 hears of the module's PLL losing its lock, and of its FIFO adapter's shared error.
TEST_P(KelvorOrLumbra, AModuleFaultReachesTheRunningReader) {
  constexpr i32 kPLLUnlocked = -200246;
  constexpr i32 kSharedFIFOError = -200621;
  const std::pair<i32, std::function<void()>> cases[] = {
      {kPLLUnlocked, [&] { board.get<tClocking>().fail(tClocking::kLockLost); }},
      {kSharedFIFOError, [&] { board.get<model::tSharedErrors>().fail(1); }},
  };
  for (const auto& [code, cause] : cases) {
    SCOPED_TRACE(code);
    const std::vector<u32> channels = {0};
    tVibrexTimingEngineData timing = host::resamplingTiming(channels);
    timing.timingPart.sharedErrorMask = 1;
    hosted::tTask task;
    tStatus2 status;
    iPrimitiveSupervisor* const transfer = addTask(task, channels, 0, timing, status);
    task.goTo(kStarted, status);
    host::readPoints(transfer, channels, 1, status);
    ASSERT_EQ(status.getCode(), kSuccess);
    cause();
    hosted::settle();
    host::readPoints(transfer, channels, 1, status);
    EXPECT_EQ(status.getCode(), code);
  }
}

// The FIFO adapter of a committed task is told how many channels the module has: 32 or 4, less one, in three bits.
TEST_P(KelvorOrLumbra, TellsTheFIFOAdapterTheModulesChannels) {
  const std::vector<u32> channels = {0};
  hosted::tTask task;
  tStatus2 status;
  addTask(task, channels, 0, host::resamplingTiming(channels), status);
  board.clearRecord();
  task.goTo(kCommitted, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  const std::vector<u64> written = board.writesTo(kModule + 0xC00 + 0x24);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back() & 7, GetParam().isLumbra() ? 3u : 31u & 7);
}

INSTANTIATE_TEST_SUITE_P(, KelvorOrLumbra, testing::ValuesIn(kEveryModel),
                         [](const auto& info) { return std::string(info.param.number); });
INSTANTIATE_TEST_SUITE_P(, KelvorOrLumbraOpen, testing::Values(kKelvor, kLumbra),
                         [](const auto& info) { return std::string(info.param.number); });

class KelvorDriver : public tDeviceFixture {
 protected:
  KelvorDriver() : tDeviceFixture("8517") {}

  void plugCalibrationAccessory() {
    board.get<model::tAccessoryPort>().plug<model::tHemlaAccessory>();
    hosted::advance(2s);
  }
};

TEST_F(KelvorDriver, TheCalibrationAccessoryNeedsAnOpenDeviceAndAnAccessory) {
  EXPECT_THAT(control(kPublishAccessory), FailsIn(kBadPointer, "tKelvorDriver"));
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess) << "nothing to take away";
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess) << "no accessory answers";
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);

  plugCalibrationAccessory();
  ASSERT_EQ(codeOf(kConfigurePLL, packed(u32{0x345})), kSuccess) << "for the soft reset";
  ASSERT_EQ(codeOf(kPublishAccessory), kSuccess);
  // Any number of tasks may hold either.
  EXPECT_EQ(secondHold(module, "PXIe_VX_CalAccessory", 0), kSuccess);
  EXPECT_EQ(secondHold(module, "PXIe_VX_AccessoryLED", 0), kSuccess);
  // A reset takes its entries with the device's, and keeps it until it is taken away.
  ASSERT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);
  EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kResourceNotFound);
  EXPECT_EQ(codeOf(kPublishAccessory), kBadPointer);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kSuccess);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
}

// Masked pools refuse a reservation that names no channels, but they are there.
TEST_F(KelvorDriver, TheSharedEnableIsTheSecondAccessoryEntry) {
  ASSERT_EQ(open(), kSuccess);
  const std::tuple<const char*, u32, i32> entries[] = {
      {"PXIe_VX_Accessory", 0, kSuccess},          {"PXIe_VX_Accessory", 1, kSuccess},
      {"PXIe_VX_Accessory", 2, kResourceNotFound}, {"PXIe_VX_AdcBank", 0, kBadSelector},
      {"PXIe_VX_AdcBank", 3, kBadSelector},        {"PXIe_VX_AdcBank", 4, kResourceNotFound},
      {"ResamplingVibrexDsp", 0, kBadSelector},    {"ResamplingVibrexDsp", 1, kResourceNotFound}};
  for (const auto& [name, number, code] : entries) EXPECT_EQ(reservation(name, number), code) << name << number;
}

// The open takes every channel through one commit of engine 0, and waits ten seconds for it to end.
constexpr u32 kCommitBusy = kModule + 0x900 + 0x08;
constexpr u32 kStrobe = kModule + 0x900 + 0x0C;
constexpr u32 kFlush = kModule + 0x900 + 0x2C;

TEST_F(KelvorDriver, TheOpenWaitsTenSecondsForTheChannelPipeline) {
  for (const auto& [busyFor, atLeast, below] : {std::tuple{9900ms, 9900ms, 10000ms}, {12000ms, 10000ms, 10500ms}}) {
    board.stickHigh(kCommitBusy, 1);
    bool strobed = false;
    std::optional<model::tTime> polled;
    std::optional<model::tTime> flushed;
    board.observe([&](const model::tAccess& access) {
      const model::tTime now = board.schedule().now();
      strobed = strobed || (access.offset == kStrobe && access.direction == model::tDirection::kWrite);
      if (strobed && access.offset == kCommitBusy && !polled) {
        polled = now;
        board.schedule().after(busyFor, [this] { board.unstick(kCommitBusy); });
      }
      if (polled && !flushed && access.offset == kFlush && access.value == 0x10000) flushed = now;
    });
    EXPECT_EQ(open(), kSuccess);
    board.observe({});
    ASSERT_TRUE(polled && flushed);
    EXPECT_GE(*flushed - *polled, atLeast);
    EXPECT_LT(*flushed - *polled, below);
    hosted::advance(1s);
    ASSERT_EQ(close(), kSuccess);
  }
}

/// The register with the channels of a synchronizer block.
constexpr u32 channelsOfBlock(u32 block) { return kModule + 0x100 * (block + 1) + 0x10; }
/// The two coefficient ports of a synchronizer block.
constexpr model::tWindow portsOf(u32 block) { return {kModule + 0xF00 + 0x20 * block, 0x18}; }
/// The DSP-channel registers of the blocks in the upper half.
constexpr model::tWindow dspChannelOf(u32 group) { return {kModule + 0xF98 + 0x20 * group, 8}; }

// Group k of lanes has block k in the lower half and block k + 4, with its DSP channel, in the upper one. Tasks that
// overlap take the groups and the engines in turn.
TEST_F(KelvorDriver, EachGroupOfLanesHasItsOwnBlockInEachHalf) {
  ASSERT_EQ(open(), kSuccess);
  for (const bool upper : {false, true}) {
    std::array<hosted::tTask, 4> tasks;
    std::array<iPrimitiveSupervisor*, 4> transfers{};
    for (u32 group = 0; group < 4; ++group) {
      SCOPED_TRACE(testing::Message() << "group " << group << (upper ? " upper" : " lower"));
      const u32 block = group + (upper ? 4 : 0);
      tStatus2 status;
      const std::vector<u32> channels = {8 * group};
      transfers[group] = host::addResamplingTransfer(tasks[group], 1, status);
      tKelvorChannelConfigSettings settings =
          host::kelvorChannels(module, channels, upper ? host::kKelvorUpperHalf : host::kKelvorLowerHalf);
      tDualListRecord filter{.slot = 0};
      filter.firstList.assign(std::vector<u32>{9});
      filter.secondList.assign(std::vector<u32>{7});
      settings.data.listGroups[0].records.append(filter);
      host::addKelvorChannels(tasks[group], settings, status);
      host::addKelvorTiming(module, tasks[group], channels, status);
      board.clearRecord();
      tasks[group].goTo(kCommitted, status);
      ASSERT_EQ(status.getCode(), kSuccess);
      for (u32 other = 0; other < 8; ++other) {
        EXPECT_EQ(board.writesTo(channelsOfBlock(other)).empty(), other != block) << "block " << other;
      }
      for (u32 other = 0; other < 4; ++other) {
        EXPECT_EQ(board.writes(dspChannelOf(other)).empty(), !upper || other != group) << "DSP channel " << other;
      }
      for (u32 other = 0; other < 8; ++other) {
        EXPECT_EQ(board.writes(portsOf(other)).empty(), other != block) << "ports of " << other;
      }
    }
    for (u32 group = 0; group < 4; ++group) {
      tStatus2 status;
      tasks[group].goTo(kStarted, status);
      host::checkAgainstModel(host::readPoints(transfers[group], {8 * group}, 2, status), status);
      EXPECT_EQ(status.getCode(), kSuccess) << "the task of group " << group;
    }
  }
}

// Buffered tasks have the synchronizers from 0x300 on, single-point ones those from 0x400 on; a task may name any. The
// arrays of a block reach into the next one, so the task has channel 0 in the first slot.
TEST_F(LumbraDriver, EachSynchronizerHasItsOwnBlock) {
  ASSERT_EQ(open(), kSuccess);
  for (const bool singlePoint : {false, true}) {
    for (u32 synchronizer = 0; synchronizer < 4; ++synchronizer) {
      SCOPED_TRACE(testing::Message() << (singlePoint ? "single point " : "buffered ") << synchronizer);
      const u32 block = kModule + (singlePoint ? 0x400 : 0x300) + 0x40 * synchronizer;
      const std::vector<u32> channels = {0};
      hosted::tTask task;
      tStatus2 status;
      if (singlePoint) {
        host::addInputTransfer(module, task, host::tInputMode::kSinglePoint, 1, status);
      } else {
        host::addResamplingTransfer(task, 1, status);
      }
      host::addResamplingTiming(module, task, host::resamplingTiming(channels), status);
      host::addLumbraChannels(task, host::lumbraChannels(module, channels, synchronizer, singlePoint), status);
      board.clearRecord();
      task.goTo(kCommitted, status);
      ASSERT_EQ(status.getCode(), kSuccess);
      model::tAccesses writes = board.writes({kModule + 0x300, 0x200});
      ASSERT_FALSE(writes.empty());
      for (const model::tAccess& write : writes) {
        EXPECT_EQ((kModule + 0x300 + write.offset) & ~0x3Fu, block) << std::hex << write.offset;
      }
      task.goTo(kInitialized, status);
    }
  }
}

// Routable n + 1 is engine n's: a start polarity routed into it reaches only that engine's trigger selection, which
// four tasks at once show.
TEST_F(LumbraDriver, EachEngineRoutableReachesItsOwnEngine) {
  constexpr u32 kStartPolarity = 9;
  ASSERT_EQ(open(), kSuccess);
  for (u32 routed = 0; routed < 4; ++routed) {
    SCOPED_TRACE(testing::Message() << "routable " << routed + 1);
    tStatus2 status;
    iRoutableResource* const routable = hosted::findRoutable(module.guid, routed + 1, status);
    ASSERT_NE(routable, nullptr);
    routable->route(kStartPolarity, 1, status);
    routable->readRegister(status);
    std::array<hosted::tTask, 4> tasks;
    for (u32 engine = 0; engine < 4; ++engine) {
      const std::vector<u32> channels = {engine};
      host::addResamplingTransfer(tasks[engine], 1, status);
      host::addResamplingTiming(module, tasks[engine], host::resamplingTiming(channels), status);
      host::addLumbraChannels(tasks[engine], host::lumbraChannels(module, channels, engine, false), status);
    }
    board.clearRecord();
    for (hosted::tTask& task : tasks) task.goTo(kStarted, status);
    ASSERT_EQ(status.getCode(), kSuccess);
    std::array<u64, 4> selections{};
    for (u32 engine = 0; engine < 4; ++engine) {
      const std::vector<u64> written = board.writesTo(kModule + 0x100 + 0x80 * engine + 0x38);
      ASSERT_FALSE(written.empty()) << "engine " << engine;
      selections[engine] = written.back();
    }
    for (u32 engine = 0; engine < 4; ++engine) {
      const u32 other = (engine + 1) % 4 == routed ? (engine + 2) % 4 : (engine + 1) % 4;
      EXPECT_EQ(selections[engine] != selections[other], engine == routed) << "engine " << engine;
    }
    routable->route(kStartPolarity, 0, status);
    routable->readRegister(status);
  }
}

TEST_F(LumbraDriver, TheCalibrationAccessoryCodesDoNothing) {
  ASSERT_EQ(open(), kSuccess);
  board.get<model::tAccessoryPort>().plug<model::tHemlaAccessory>();
  hosted::advance(2s);
  board.clearRecord();
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
    EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);
    EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kResourceNotFound);
    EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  }
  EXPECT_THAT(board.accesses(), IsEmpty());
}

}  // namespace
}  // namespace nQelVarnel100
