#include <qel/krx9/resource_names.h>

#include "platform/hosted/krx9/recorders.h"
#include "tests/support/device_fixture.h"

// What an open leaves in the registers of a simulated Eskarel, Falun or Jastro module, besides the stream circuits'
// presets that every model has (tests/system). Its registers are plain memory, so a word that the driver never writes
// stays 0.
namespace host {
namespace {

class tSimulatedModule : public tDeviceFixture {
 public:
  explicit tSimulatedModule(const char* model) : tDeviceFixture(model, true) {}
  void TestBody() override {}

  /// Its memory starts where the DMA window's, 0x4000 into the register space, says.
  u32 word(u32 offset) {
    const auto& dma = get<iMappedIOResource>(nResourceNames::kDMAMappedIO);
    return *reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(hosted::recordOf(dma).address) - 0x4000 + offset);
  }

  using tDeviceFixture::open;
};

// No family programs the PLL's setting (at 8 in the clocking block) on a simulated module, where it would never lock;
// Falun loads no calibration (its front end's load register at 0x70 stays 0), but enables every channel error.
TEST(SimulatedFamilyOpen, LeavesThePLLAloneAndFalunLoadsNoCalibration) {
  struct tRow {
    const char* model;
    std::vector<std::pair<u32, u32>> words;
  };
  const tRow rows[] = {
      {"8529", {{0x38108, 0}}},
      {"8671", {{0x20128, 0}, {0x20070, 0}, {0x20020, 0xFFFFFFFF}, {0x20024, 0xFFFFFFFF}, {0x20028, 0xFFFFFFFF}}},
      {"8673", {{0x20128, 0}}},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.model);
    tSimulatedModule device(row.model);
    ASSERT_EQ(device.open(), kSuccess);
    for (const auto& [offset, value] : row.words) EXPECT_EQ(device.word(offset), value) << std::hex << offset;
  }
}

}  // namespace
}  // namespace host
