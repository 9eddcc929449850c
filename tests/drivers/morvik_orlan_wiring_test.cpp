#include <qel/krx9/resource_names.h>

#include "host/morvik_task.h"
#include "host/orlan_task.h"
#include "host/task_steps.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/shared_errors.h"
#include "platform/hosted/krx9/recorders.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What the Morvik and Orlan drivers hand each of their engines: the window that user mode maps of its stream circuit,
// the DMA channel and stream circuit of its transfers, and the interrupt bits by which the module's faults reach a
// task.
namespace host {
namespace {

using nPimbrelResourceNames::kKernelTransferResourceName;
using nResourceNames::kDMAMappedIO;
using nResourceNames::kSubsystemWithStreamCircuitMappedIO;

class tEngineOwner : public tDeviceFixture {
 public:
  explicit tEngineOwner(const char* model) : tDeviceFixture(model) { EXPECT_EQ(open(), kSuccess); }
  void TestBody() override {}

  using tDeviceFixture::board;
  using tDeviceFixture::close;
  using tDeviceFixture::control;
  using tDeviceFixture::module;
  using tDeviceFixture::open;

  template <class tResource>
  tResource& reserve(const char* name, i32 engine) {
    tStatus2 status;
    tGeneralIdentifier identifier = module.identifier(name, 0);
    tMutableNumberIdentifier index(engine);
    identifier.setNextIdentifier(&index, status);
    hosted::tTask task;
    tResourcePool* const pool = tResourcePool::instance(status);
    auto* const resource = objectCast<tResource>(pool->reserveResource(identifier, &task, status));
    pool->releaseResource(identifier, &task, status);
    if (resource == nullptr) throw std::runtime_error(name);
    return *resource;
  }
};

struct tFamily {
  const char* model;
  i32 engines;
  /// The module's digital-output block, whose register 0x04 holds the accessory's control line.
  u32 digitalOutputs;
};

class EngineWiring : public testing::TestWithParam<tFamily> {};

TEST_P(EngineWiring, EachEngineHasItsOwnStreamCircuitAndDMAChannel) {
  tEngineOwner device(GetParam().model);
  const hosted::tMappedIORecord dma = hosted::recordOf(device.reserve<iMappedIOResource>(kDMAMappedIO, 0));
  const u64 bar = dma.address - 0x4000;
  EXPECT_EQ(dma, (hosted::tMappedIORecord{bar + 0x4000, 0x1000, {0, 0, 0x1000}, 0, 0}));
  for (i32 engine = 0; engine < GetParam().engines; ++engine) {
    SCOPED_TRACE(engine);
    hosted::tMappedIORecord window =
        hosted::recordOf(device.reserve<iMappedIOResource>(kSubsystemWithStreamCircuitMappedIO, engine));
    window.address -= bar;
    EXPECT_EQ(window, (hosted::tMappedIORecord{0x24000 + 0x2000u * engine, 0x1000, {1, 0xC00, 0x90}, 4, 1}));
    const tTransferDescriptor& transfer =
        hosted::recordOf(device.reserve<iKernelTransferResource>(kKernelTransferResourceName, engine)).transfer;
    EXPECT_EQ(transfer.dmaChannel, engine);
    EXPECT_EQ(transfer.streamCircuit, engine);
    EXPECT_EQ(transfer.isInput, 1u);
    EXPECT_EQ(transfer.inputMask, 0xFFFFFFFFu);
  }
}

// Each open pulses the accessory's control line once: low, high, low again, with the other lines kept.
TEST_P(EngineWiring, EachOpenPulsesTheAccessorysControlLine) {
  tEngineOwner device(GetParam().model);
  const u32 lines = GetParam().digitalOutputs + 0x04;
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open);
    const std::vector<u64> pulse = device.board.writesTo(lines);
    ASSERT_EQ(pulse.size(), 3u);
    EXPECT_EQ(pulse[0], pulse[2]);
    EXPECT_NE(pulse[1], pulse[0]);
    EXPECT_EQ(pulse[1] & pulse[0], pulse[0]);
    ASSERT_EQ(device.close(), kSuccess);
    device.board.clearRecord();
    ASSERT_EQ(device.open(), kSuccess);
  }
}

INSTANTIATE_TEST_SUITE_P(, EngineWiring,
                         testing::Values(tFamily{"8553", 2, 0x20840}, tFamily{"8684", 3, 0x202F0},
                                         tFamily{"8687", 3, 0x202F0}),
                         [](const auto& info) { return std::string(info.param.model); });

// A fault of the module reaches the reader of a running task through the interrupt bit that the family wires: the
// PLL's lock, and a shared error, which is told as an overflow and then as an underflow, the reader keeping the last.
struct tRunningFamily {
  const char* model;
  std::function<iPrimitiveSupervisor*(tPluggedModule&, tTask&, tStatus2&)> add;
  /// The first engine's FIFO adapter, and the last of the module's channels.
  u32 fifoAdapter;
  u32 lastChannel;
};

class RunningEngines : public testing::TestWithParam<tRunningFamily> {};

TEST_P(RunningEngines, AModuleFaultReachesTheReader) {
  const std::pair<i32, std::function<void(model::tBoard&)>> cases[] = {
      {-200246, [](model::tBoard& board) { board.get<model::tClocking>().fail(model::tClocking::kLockLost); }},
      {-200621, [](model::tBoard& board) { board.get<model::tSharedErrors>().fail(1); }},
  };
  for (const auto& [code, cause] : cases) {
    SCOPED_TRACE(code);
    tEngineOwner device(GetParam().model);
    tStatus2 status;
    tTask task;
    iPrimitiveSupervisor* const transfer = GetParam().add(device.module, task, status);
    task.goTo(hosted::tTaskState::kStarted, status);
    checkAgainstModel(readPoints(transfer, {0}, 2, status), status);
    ASSERT_EQ(status.getCode(), kSuccess);
    cause(device.board);
    hosted::settle();
    readPoints(transfer, {0}, 2, status);
    EXPECT_EQ(status.getCode(), code);
  }
}

// The FIFO adapter of a committed engine is told the module's channel count, less one, in bits 0 to 2 of register 0x24.
TEST_P(RunningEngines, TheFIFOAdapterIsToldTheModulesChannels) {
  tEngineOwner device(GetParam().model);
  tStatus2 status;
  tTask task;
  GetParam().add(device.module, task, status);
  device.board.clearRecord();
  task.goTo(hosted::tTaskState::kCommitted, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  const std::vector<u64> words = device.board.writesTo(GetParam().fifoAdapter + 0x24);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back() & 0x7, GetParam().lastChannel);
}

INSTANTIATE_TEST_SUITE_P(, RunningEngines,
                         testing::Values(tRunningFamily{"8553",
                                                        [](tPluggedModule& module, tTask& task, tStatus2& status) {
                                                          tMorvikInput input(module, tMorvikInput::kClocked, {0},
                                                                             status);
                                                          input.timing.timingPart.sharedErrorMask = 1;
                                                          return input.addTo(task, status);
                                                        },
                                                        0x20620, 7},
                                         tRunningFamily{"8684",
                                                        [](tPluggedModule& module, tTask& task, tStatus2& status) {
                                                          tOrlanInput input(module, true, {0}, status);
                                                          input.timing.timingPart.sharedErrorMask = 1;
                                                          return input.addTo(task, status);
                                                        },
                                                        0x20E80, 5}),
                         [](const auto& info) { return std::string(info.param.model); });

// Every model of both families keeps its PLL's setting over a soft reset, and programs it again once reopened.
TEST(EngineFamilyResets, ASoftResetKeepsThePLLSetting) {
  constexpr u32 kConfigurePLL = 80;
  const struct {
    const char* model;
    u32 setting;  // the PLL's setting register
  } cases[] = {{"8553", 0x20128}, {"8684", 0x20048}, {"8687", 0x20048}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    tEngineOwner device(c.model);
    ASSERT_EQ(device.control(kConfigurePLL, packed(u32{0x345})).getCode(), kSuccess);
    device.board.clearRecord();
    ASSERT_EQ(device.control(nDriverControl::kSoftReset).getCode(), kSuccess);
    EXPECT_THAT(device.board.writesTo(c.setting), testing::ElementsAre(0x345));
  }
}

// A reset hands the debounce to the hardware before it programs the kept setting again.
TEST(EngineFamilyResets, TheMorviksDebounceComesBeforeTheKeptSetting) {
  constexpr u32 kDebounce = 0x20140;
  constexpr u32 kSetting = 0x20128;
  tEngineOwner device("8553");
  ASSERT_EQ(device.control(80, packed(u32{0x345})).getCode(), kSuccess);
  device.board.clearRecord();
  ASSERT_EQ(device.control(nDriverControl::kSoftReset).getCode(), kSuccess);
  std::vector<u32> order;
  for (const model::tAccess& access : device.board.writes()) {
    if (access.offset == kDebounce || access.offset == kSetting) order.push_back(access.offset);
  }
  EXPECT_THAT(order, testing::ElementsAre(kDebounce, kSetting));
}

}  // namespace
}  // namespace host
