#include "primitives/channels/resampling/channel_config.h"

#include "regmaps/modules/resampling/channel_errors.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

constexpr u32 kPosting = 0xFFC;

struct tChannels final : tResamplingVibrexChannelConfigPrimitive {
  tChannels(const tChannelConfigParts& parts, tStatus2& status)
      : tResamplingVibrexChannelConfigPrimitive(parts, status) {}
};

// The task manager alone on its window: only its conversation is recorded.
class ResamplingChannels : public tPlatformFixture {
 protected:
  ResamplingChannels() { bus.take(); }

  tStatus2 status;
  tRecordingBus bus{kPosting};
  tRecordingBus elsewhere{kPosting};
  tResampTEsTaskManagerRegMap taskManager{bus, status};
  tChanErrorRegsRegMap errors{elsewhere, status};
  tSingleFifoAdapterRegMap fifo{elsewhere, status};
  tChannels channels{{taskManager, errors, fifo, {}, true}, status};
};

// Four completions in one status word are taken in the hardware's order: reset, stop, commit, uncommit.
TEST_F(ResamplingChannels, CompletionsInOneWordAreAcknowledgedResetStopCommitUncommit) {
  const u16 word = 0xF;
  EXPECT_EQ(channels.handleInterrupt(&word, status), 1u);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x2C, 0x20000), R32(kPosting), W32(0x2C, 0x40000), R32(kPosting),
                                      W32(0x2C, 0x10000), R32(kPosting), W32(0x2C, 0x80000), R32(kPosting)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
