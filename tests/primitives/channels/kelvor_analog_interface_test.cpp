#include "primitives/channels/kelvor/analog_interface_module.h"

#include <vector>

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

// One module through commits in a row: the word at 0x00 goes out only when it differs from what was written last,
// the word that names the channels at 0x04 every time; the change is counted over the named channels only, and a slot
// beyond the 32 refuses the commit before either.
TEST_F(KelvorAnalogInterface, LaterCommitsWriteTheBitsOnlyWhenTheyChange) {
  const struct {
    std::vector<tKelvorChannelEntry> records;
    std::vector<tAccessMatcher> accesses;
    u32 changed;
    i32 code = kSuccess;
  } commits[] = {
      {{{.channel = 0, .slot = kNoSlot, .channelBit = 1}, {.channel = 5, .slot = kNoSlot, .channelBit = 0}},
       {W32(0x00, 0x00000001), W32(0x04, 0x00000021), R32(0)},
       0x21},
      {{{.channel = 0, .slot = kNoSlot, .channelBit = 1}, {.channel = 5, .slot = kNoSlot, .channelBit = 0}},
       {W32(0x04, 0x00000021), R32(0)},
       0x00},
      {{{.channel = 0, .slot = kNoSlot, .channelBit = 0}, {.channel = 5, .slot = kNoSlot, .channelBit = 1}},
       {W32(0x00, 0x00000020), W32(0x04, 0x00000021), R32(0)},
       0x21},
      {{{.channel = 7, .slot = kNoSlot, .channelBit = 1}, {.channel = 9, .slot = kNoSlot, .channelBit = 0}},
       {W32(0x00, 0x00000080), W32(0x04, 0x00000280), R32(0)},
       0x80},
      {{{.channel = 9, .slot = 32, .channelBit = 1}}, {}, 0x80, kBadState},
      {{{.channel = 9, .slot = 0xFFFFFFFE, .channelBit = 1}}, {}, 0x80, kBadState},
  };
  tRecordingBus bus;
  tStatus2 status;
  tKelvorAiConfigRegMap configuration{bus, status};
  tKelvorCalibrationRegMap calibration{bus, 0xE00, status};
  tKelvorAnalogInterfaceChanConfigModule module{configuration, calibration};
  for (size_t n = 0; n < std::size(commits); ++n) {
    const auto& [records, accesses, changed, code] = commits[n];
    tSequence<tKelvorChannelEntry> sequence;
    for (const tKelvorChannelEntry& record : records) sequence.append(record);
    tStatus2 commitStatus;
    module.setRecords(sequence, commitStatus);
    module.commit(commitStatus);
    EXPECT_THAT(bus.take(), testing::ElementsAreArray(accesses)) << "commit " << n;
    EXPECT_EQ(module.getChangedChannels(), changed) << "commit " << n;
    EXPECT_EQ(commitStatus.getCode(), code) << "commit " << n;
  }
}

}  // namespace
}  // namespace nQelPellam100
