#include <qel/krx9/resource_names.h>

#include "platform/hosted/krx9/recorders.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What the Morvik and Orlan drivers hand each of their engines: the window that user mode maps of its stream circuit,
// and the DMA channel and stream circuit of its transfers.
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

}  // namespace
}  // namespace host
