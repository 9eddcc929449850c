#include "primitives/channels/resampling/channel_config.h"

#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "primitives/channels/dynamic_signal/pure_tone_task.h"
#include "regmaps/modules/puretone/task_manager.h"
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
  using tResamplingVibrexChannelConfigPrimitive::setHead;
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

// The count that the counted-event listener is handed starts again at 0 with each task's commit.
TEST_F(ResamplingChannels, EachCommitCountsItsCountedEventsFromZero) {
  hosted::tRecordingSchedulerAction listener;
  channels.setHead({.eventMode = 1});
  channels.setCountedEventListener(&listener, status);
  const u16 counted = 1 << 7;
  for (int task = 0; task < 2; ++task) {
    channels.commit(status);
    channels.arm(status);
    for (int event = 0; event < 2; ++event) EXPECT_EQ(channels.handleInterrupt(&counted, status), 1u);
    channels.disarm(status);
    channels.uncommit(status);
  }
  EXPECT_THAT(listener.calls(),
              ElementsAre("start", "notify 0", "notify 1", "stop", "start", "notify 0", "notify 1", "stop"));
  EXPECT_EQ(status.getCode(), kSuccess);
}

// A pure-tone task manager's completions in one word are taken start, stop, then the two commit steps.
TEST_F(ResamplingChannels, PureToneCompletionsInOneWordAreAcknowledgedStartStopThenCommitSteps) {
  tRecordingBus toneBus{kPosting};
  tPuretoneTaskManagerRegMap toneManager{toneBus, status};
  tPureToneTask tone{toneManager, true, status};
  toneBus.take();
  EXPECT_TRUE(tone.handleInterrupt(0xF, status));
  EXPECT_THAT(toneBus.take(), ElementsAre(W32(0x2C, 0x20000), R32(kPosting), W32(0x2C, 0x40000), R32(kPosting),
                                          W32(0x2C, 0x10000), R32(kPosting), W32(0x2C, 0x80000), R32(kPosting)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
