#include <qel/krx9/resource_names.h>

#include "host/family.h"
#include "host/text.h"
#include "tests/support/device_fixture.h"

// What every model's open and reboot take from its capability record: the timing controller's PLL and frequency
// output are published only where the record has them, and the reboot runs the bridge's first sideband sequence only
// where the record's FPGA part asks for it.
namespace host {
namespace {

using namespace nDriverControl;
using nQelKRX9R100::nResourceNames::kFREQOUTResource;
using nQelKRX9R100::nResourceNames::kPLLResource;

/// The capability bit of a counter description that says the controller drives a frequency output.
constexpr u32 kFrequencyOutputBit = 0x10000;

class ChipResourcesOfEachModel : public tDeviceFixture, public testing::WithParamInterface<const tDeviceCaps*> {
 protected:
  ChipResourcesOfEachModel() : tDeviceFixture(hex(GetParam()->productID(), 4)) {}

  const tDeviceCaps& caps() const { return *GetParam(); }
};

// The Quarro publishes none of the timing controller's resources, whatever its record says.
TEST_P(ChipResourcesOfEachModel, ThePLLAndTheFrequencyOutputAreTheRecordsOwn) {
  const bool published = familyNameOf(caps()) != "Quarro";
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(reservation(kPLLResource), caps().hasPLL && published ? kSuccess : kResourceNotFound);
  const bool frequencyOutput =
      published && caps().timing != nullptr && (caps().timing->mask & kFrequencyOutputBit) != 0;
  EXPECT_EQ(reservation(kFREQOUTResource), frequencyOutput ? kSuccess : kResourceNotFound);
}

// The first sequence hands the data register 1 and then the command 0x201 (register 0x688); the second sequence's
// commands are 0x04000301 and 0x04000302.
TEST_P(ChipResourcesOfEachModel, OnlyARecordWithTheRebootOptionRunsTheFirstSequence) {
  constexpr u32 kSidebandCommand = 0x688;
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  // The families that refuse a reboot (their refusals are the reset table's) touch no sideband.
  const bool rebooted = codeOf(kResetWithReboot) == kSuccess;
  const std::vector<u64> commands = board.writesTo(kSidebandCommand);
  EXPECT_EQ(std::ranges::count(commands, 0x04000301u), rebooted ? 1 : 0);
  EXPECT_EQ(std::ranges::count(commands, 0x201u), rebooted && caps().fpga.rebootOption ? 1 : 0);
}

std::string nameOf(const testing::TestParamInfo<const tDeviceCaps*>& info) {
  return familyNameOf(*info.param) + "_" + hex(info.param->productID(), 4).substr(2);
}

INSTANTIATE_TEST_SUITE_P(, ChipResourcesOfEachModel, testing::ValuesIn(supportedModels()), nameOf);

}  // namespace
}  // namespace host
