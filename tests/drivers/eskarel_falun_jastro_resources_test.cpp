#include <qel/krx9/resource_names.h>

#include <optional>

#include "platform/hosted/krx9/recorders.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "tests/support/device_fixture.h"

// The transfer resources that the Eskarel, Falun and Jastro drivers publish: the windows that user mode maps and the
// descriptors of the transfers, engine by engine.
namespace host {
namespace {

using nPimbrelResourceNames::kKernelTransferResourceName;
using nResourceNames::kDMAMappedIO;
using nResourceNames::kSubsystemWithStreamCircuitMappedIO;

struct tEngineRow {
  const char* name;
  const char* model;
  i32 number;
  /// The engine's place in its pool; none for a resource of its own.
  std::optional<i32> engine;
  hosted::tMappedIORecord window;  // the address counts from the BAR
  u8 dmaChannel;
  u32 streamCircuit;
  /// Only for an output.
  std::optional<u16> share;
};

class tPublisher : public tDeviceFixture {
 public:
  explicit tPublisher(const char* model) : tDeviceFixture(model) { EXPECT_EQ(open(), kSuccess); }
  void TestBody() override {}

  template <class tResource>
  tResource& reserve(const char* name, i32 number, std::optional<i32> engine) {
    tStatus2 status;
    tGeneralIdentifier identifier = module.identifier(name, number);
    tMutableNumberIdentifier index(engine.value_or(0));
    if (engine) identifier.setNextIdentifier(&index, status);
    hosted::tTask task;
    tResourcePool* const pool = tResourcePool::instance(status);
    auto* const resource = objectCast<tResource>(pool->reserveResource(identifier, &task, status));
    pool->releaseResource(identifier, &task, status);
    if (resource == nullptr) throw std::runtime_error(name);
    return *resource;
  }
  u64 bar() { return hosted::recordOf(reserve<iMappedIOResource>(kDMAMappedIO, 0, {})).address - 0x4000; }
};

class TransferResources : public testing::TestWithParam<tEngineRow> {};

TEST_P(TransferResources, AreTheFamilysOwn) {
  const tEngineRow& row = GetParam();
  tPublisher device(row.model);
  const u64 bar = device.bar();
  EXPECT_EQ(hosted::recordOf(device.reserve<iMappedIOResource>(kDMAMappedIO, 0, {})),
            (hosted::tMappedIORecord{bar + 0x4000, 0x1000, {0, 0, 0x1000}, 0, 0}));

  hosted::tMappedIORecord window =
      hosted::recordOf(device.reserve<iMappedIOResource>(kSubsystemWithStreamCircuitMappedIO, row.number, row.engine));
  window.address -= bar;
  EXPECT_EQ(window, row.window);

  const tTransferDescriptor& transfer =
      hosted::recordOf(device.reserve<iKernelTransferResource>(kKernelTransferResourceName, row.number, row.engine))
          .transfer;
  EXPECT_EQ(transfer.dmaChannel, row.dmaChannel);
  EXPECT_EQ(transfer.streamCircuit, row.streamCircuit);
  EXPECT_EQ(transfer.deviceParameter, 256);
  EXPECT_EQ(transfer.isInput, 1u);
  EXPECT_EQ(transfer.inputMask, 0xFFFFFFFFu);
  if (row.share) {
    EXPECT_EQ(transfer.word32, *row.share);
  } else {
    EXPECT_EQ(transfer.streamParameter, 256);
    EXPECT_EQ(transfer.word32, 0);
  }
}

// Falun's outputs are published under number 6, and each of its two engines has half of the sixteen shares.
const tEngineRow kRows[] = {
    {"Eskarel", "8529", 0, {}, {0x3D000, 0x1000, {1, 0xC00, 0x90}, 4, 1}, 0, 0, {}},
    {"FalunEngine0", "8671", 6, 0, {0x25000, 0x1000, {1, 1024, 112}, 88, 1}, 0, 0, 8},
    {"FalunEngine1", "8671", 6, 1, {0x27000, 0x1000, {1, 1024, 112}, 88, 1}, 1, 1, 8},
    {"JastroEngine0", "8673", 0, 0, {0x25000, 0x1000, {1, 0xC00, 0x90}, 4, 1}, 0, 0, {}},
    {"JastroEngine1", "8673", 0, 1, {0x27000, 0x1000, {1, 0xC00, 0x90}, 4, 1}, 1, 1, {}},
};

INSTANTIATE_TEST_SUITE_P(, TransferResources, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
