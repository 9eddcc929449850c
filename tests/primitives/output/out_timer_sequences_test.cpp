#include "primitives/output/out_timer_sequences.h"
#include "regmaps/controller/out_timer.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

using OutTimerSequences = tPlatformFixture;

// The flag comes from the settings as a whole word: any value but 0 sets bit 29 of 0x20.
TEST_F(OutTimerSequences, AnyFlagButZeroSetsBit29) {
  for (const auto& [flag, bit29] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 1u}, {0x80000000u, 1u}}) {
    tRecordingBus bus;
    tStatus2 status;
    tOutTimer timer{bus, status};
    programOutTimerReg01CBits13To15(timer, flag, 2, 1, status);
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x1C, 0xA000), W32(0x20, bit29 << 29), R32(0))) << "flag " << flag;
  }
}

}  // namespace
}  // namespace nQelPellam100
