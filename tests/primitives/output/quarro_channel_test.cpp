#include "primitives/output/quarro_channel.h"

#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A channel's input lines are register 0x00 of the digital-input block; its fault lines start at line 2.
class QuarroChannel : public tPlatformFixture {
 protected:
  tRecordingBus inputBus;
  tRecordingBus outputBus;
  tStatus2 status;
  tDI inputs{inputBus, status};
  tDO outputs{outputBus, status};
  tMutex outputLock{status};
};

TEST_F(QuarroChannel, TheLatchKeepsTheChannelsFaultBitInTheChannelsPlace) {
  const struct {
    u32 channel;
    u32 lines;
    u32 latched;
  } cases[] = {{0, 0x4, 1}, {1, 0x8, 2}, {1, 0x4, 0}, {3, 0x28, 8}};
  for (const auto& c : cases) {
    tQuarroChannelPrimitive channel(c.channel, inputs, outputs, outputLock, status);
    inputBus.answers[0x00] = c.lines;
    channel.latchInputLine(status);
    EXPECT_EQ(channel.getLatchedFlags(), c.latched) << c.channel << ", " << c.lines;
    EXPECT_THAT(inputBus.take(), ElementsAre(R32(0x00)));
  }

  // Under an error the latch keeps what it held and the lines are not read.
  tQuarroChannelPrimitive channel(1, inputs, outputs, outputLock, status);
  inputBus.answers[0x00] = 0x8;
  channel.latchInputLine(status);
  inputBus.take();
  tStatus2 failed;
  setTStatus2(failed, kBadState);
  inputBus.answers[0x00] = 0;
  channel.latchInputLine(failed);
  EXPECT_EQ(channel.getLatchedFlags(), 2u);
  EXPECT_THAT(inputBus.take(), IsEmpty());
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
