#include "primitives/channels/kelvor/adc_bank.h"
#include "regmaps/modules/kelvor/ai_config.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

using KelvorAdcBank = tPlatformFixture;

// Bank b has field b + 1 (bit b) of 0x08, and its change stands for converters 8b to 8b + 7.
TEST_F(KelvorAdcBank, AChangedBitMarksTheEightChannelsOfItsOwnBank) {
  const struct {
    u32 bank, changed;
  } cases[] = {{0, 0xFFu}, {1, 0xFF00u}, {2, 0xFF0000u}, {3, 0xFF000000u}};
  for (const auto& [bank, changed] : cases) {
    tRecordingBus bus;
    tStatus2 status;
    tKelvorAiConfigRegMap configuration{bus, status};
    const tMutex lock{status};
    tKelvorAdcBankConfigPrimitive primitive{configuration, lock, bank};
    primitive.setSettings({.bank = bank, .value = 1}, status);
    primitive.commit(status);
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x08, 1u << bank), R32(0))) << "bank " << bank;
    EXPECT_EQ(primitive.takeChangedChannels(0xFFFFFFFF, status), changed) << "bank " << bank;

    // Taken once; an unchanged bit marks nothing.
    primitive.commit(status);
    EXPECT_EQ(primitive.takeChangedChannels(0xFFFFFFFF, status), 0u);
    EXPECT_EQ(status.getCode(), kSuccess);
  }
}

}  // namespace
}  // namespace nQelPellam100
