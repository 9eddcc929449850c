#include "primitives/channels/kelvor/analog_interface_module.h"
#include "regmaps/modules/kelvor/ai_config.h"
#include "regmaps/modules/kelvor/calibration.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

using KelvorAnalogInterface = tPlatformFixture;

constexpr u32 kNoSlot = tKelvorAnalogInterfaceChanConfigModule::kNoSlot;

// Channel 1 has a record whose bit is 0; every other channel but the tested one has none. The word at 0x00 holds
// only the bit of the tested channel, set for any channel bit but 0; 0x04 names both channels.
TEST_F(KelvorAnalogInterface, AChannelBitDecidesOnlyItsOwnChannelsBit) {
  const struct {
    u32 channel;
    i32 channelBit;
    u32 bits, named;
  } cases[] = {{0, 0, 0x00000000, 0x00000003},  {0, 1, 0x00000001, 0x00000003},  {0, 2, 0x00000001, 0x00000003},
               {0, 3, 0x00000001, 0x00000003},  {0, -1, 0x00000001, 0x00000003}, {31, 1, 0x80000000, 0x80000002},
               {31, 2, 0x80000000, 0x80000002}, {31, -1, 0x80000000, 0x80000002}};
  for (const auto& [channel, channelBit, bits, named] : cases) {
    tRecordingBus bus;
    tStatus2 status;
    tKelvorAiConfigRegMap configuration{bus, status};
    tKelvorCalibrationRegMap calibration{bus, 0xE00, status};
    tKelvorAnalogInterfaceChanConfigModule module{configuration, calibration};
    tSequence<tKelvorChannelEntry> records;
    records.append({.channel = 1, .slot = kNoSlot, .channelBit = 0});
    records.append({.channel = channel, .slot = kNoSlot, .channelBit = channelBit});
    module.setRecords(records, status);
    module.commit(status);
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x00, bits), W32(0x04, named), R32(0)))
        << "channel " << channel << ", channel bit " << channelBit;
    EXPECT_EQ(status.getCode(), kSuccess);
  }
}

}  // namespace
}  // namespace nQelPellam100
