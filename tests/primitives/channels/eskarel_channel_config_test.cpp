/*
 * Checks how the Eskarel channel configuration handles a conversion overrun. The tests pass
 * interrupt words straight to handleInterrupt() while a register bit is held high, then look at
 * what the observer and the listener received. An overrun is remembered: arming is refused until
 * the next commit clears it.
 */
#include <qel/acquisition/scheduler_action.h>
#include <qel/krx9/hardware_events.h>

#include "frame/caps/device_caps.h"
#include "frame/device_codes.h"
#include "primitives/channels/eskarel_channel_config.h"
#include "regmaps/modules/eskarel/input_control.h"
#include "tests/support/module_block_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

struct tRecordingObserver final : iHardwareEventObserver {
  void onError(i32 code) override { errors.push_back(code); }
  void onNotice(i32) override {}

  std::vector<i32> errors;
};

class EskarelChannels : public tModuleBlockFixture {
 protected:
  static constexpr u32 kEngine = kModule + 0x700;

  EskarelChannels() {
    tEskarelChannelConfigData settings;
    // One entry group, to match the single channel in `caps`.
    settings.entryGroups.resize(1);
    channels.setChannelSettings(settings, status);
    channels.setListener(&observer, status);
  }

  // Collects the result in a separate status, so a refused arm does not spoil `status`, which must
  // still be a success at the end.
  tStatus2 arm() {
    return outcomeOf([&](tStatus2& own) { channels.arm(own); });
  }

  // The primitive is built from `registers` and `caps`, so both must be declared before it.
  tEskarelInputControlRegMap& registers = addMap<tEskarelInputControlRegMap>(kEngine);
  tDeviceCaps caps{.channelCount = 1};
  tEskarelChannelConfigPrimitive channels{registers, &caps, status};
  tRecordingObserver observer;
};

TEST_F(EskarelChannels, AnOverrunBarsEveryArmUpToTheNextCommit) {
  channels.commit(status);
  board.stickHigh(kEngine, 1 << 1);
  const u16 overrun = 1 << 5;
  EXPECT_EQ(channels.handleInterrupt(&overrun, status), 1u);
  EXPECT_THAT(observer.errors, ElementsAre(kConversionOverrun));

  // The register bit is released first, so the refusals come from the remembered error. The second
  // arm shows that a refusal does not clear it.
  board.unstick(kEngine);
  EXPECT_EQ(arm().getCode(), kArmAfterModuleError);
  EXPECT_EQ(arm().getCode(), kArmAfterModuleError);
  channels.commit(status);
  EXPECT_EQ(arm().getCode(), kSuccess);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(EskarelChannels, OneInterruptServesASampleAndAnOverrunTogether) {
  struct tSink final : iSchedulerAction {
    void notify(const u64* count, u32) override { counts.push_back(*count); }
    void stop() override {}
    void start() override {}
    std::vector<u64> counts;
  } sink;
  channels.setCountedEventListener(&sink, status);
  channels.commit(status);
  board.stickHigh(kEngine, 1 << 1);
  const u16 both = 1 << 8 | 1 << 5;
  // Bit 8 reports the sample and bit 5 the overrun. Both are served, yet the result is 1, not 2.
  EXPECT_EQ(channels.handleInterrupt(&both, status), 1u);
  EXPECT_THAT(sink.counts, ElementsAre(0u));
  EXPECT_THAT(observer.errors, ElementsAre(kConversionOverrun));

  board.unstick(kEngine);
  EXPECT_EQ(arm().getCode(), kArmAfterModuleError);
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
