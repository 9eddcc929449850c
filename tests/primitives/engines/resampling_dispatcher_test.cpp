#include "primitives/engines/resampling_engine.h"
#include "regmaps/modules/resampling/task_manager.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ResamplingDispatcher : public tPlatformFixture {
 protected:
  tRecordingBus bus;
  tStatus2 status;
  tResampTEsTaskManagerRegMap taskManager{bus, 0x100, status};
  tResamplingVibrexTimingEngineInterruptDispatcher dispatcher{taskManager};
};

// The sources of the channels and of the FIFO adapter share the word, and are left to them.
TEST_F(ResamplingDispatcher, AcknowledgesItsOwnSourcesInItsOrder) {
  const u16 others = 0xDE0F;
  EXPECT_EQ(dispatcher.handleInterrupt(&others, status), 1u);
  EXPECT_THAT(bus.take(), IsEmpty());

  const u16 all = 0xFFFF;
  dispatcher.handleInterrupt(&all, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x12C, 0x1000000), W32(0x12C, 0x400000), W32(0x12C, 0x200000),
                                      W32(0x12C, 0x100000), W32(0x12C, 0x800000), W32(0x12C, 0x20000000)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
