#include "platform/hosted/kernel/clock.h"
#include "primitives/channels/kelvor/pulse_module.h"
#include "regmaps/modules/kelvor/aux_control.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using KelvorPulseThreaded = tPlatformFixture;

// The channels of one task and a cold-junction reader of another come and go at once; the count of users stays
// exact, so the module is pulsed again only once nobody holds it.
TEST_F(KelvorPulseThreaded, UsersThatComeAndGoAtOncePulseOnlyWhenNobodyHeldIt) {
  tStatus2 status;
  tRecordingBus bus;
  tKelvorAuxControlRegMap block{bus, status};
  tKelvorAdcBankPulseModule pulse{block, status};
  tKelvorPulseUse first;
  first.acquire(pulse, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x00, 1)));

  const auto comeAndGo = [&] {
    tStatus2 own;
    for (int i = 0; i < 200; ++i) {
      tKelvorPulseUse use;
      use.acquire(pulse, own);
      use.release();
    }
    EXPECT_EQ(own.getCode(), kSuccess);
  };
  {
    hosted::tThread other(comeAndGo);
    comeAndGo();
  }
  EXPECT_THAT(bus.take(), IsEmpty()) << "the first user was there all along";

  first.release();
  first.acquire(pulse, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x00, 1)));
  first.release();
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
