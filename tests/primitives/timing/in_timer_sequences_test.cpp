#include <vector>

#include "primitives/timing/in_timer_sequences.h"
#include "regmaps/controller/ai.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

// The analog-input window: its status register, and the input timer's command and status register at 0x40.
constexpr u32 kStatusRegister = 0x04;
constexpr u32 kTimerCommand = 0x40;
constexpr u32 kTimerStarted = 1u << 16;

class InTimerSequences : public tPlatformFixture {
 protected:
  InTimerSequences() { bus.answers[kTimerCommand] = kTimerStarted; }

  tStatus2 status;
  tRecordingBus bus{kStatusRegister};
};

TEST_F(InTimerSequences, StartLoadsStageAThenStageBAndPostsStageB) {
  tAI ai{bus, status};
  tAIEngineRecord engine{ai, ai.inTimer, 1};
  for (tRegister* timerRegister : ai.inTimer.getRegisters()) timerRegister->clearDirty();
  bus.take();

  tInTimerConfiguration configuration;
  configuration.mode = tInTimerConfiguration::kCounted;
  configuration.stageA = {.enabled = true, .delay = 2, .period = 1000};
  configuration.stageB = {.enabled = true, .delay = 3, .period = 5};
  configuration.stageBSource = 1;
  startInTimer(engine, configuration, status);
  // The bracket; stage A; stage B, which ends in a posting read; the load, the start and one poll.
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x78, 2), W16(0x78, 4), W32(0x44, 0x60), W32(0x4C, 1), W32(0x40, 0x200),
                                      W32(0x50, 999), W32(0x44, 0xE0), W32(0x44, 0x1E0), W32(0x48, 0x08000000),
                                      W32(0x5C, 2), W32(0x40, 0x800), W32(0x60, 4), W32(0x44, 0x3E0),
                                      R32(kStatusRegister), W32(0x40, 0x20), W32(0x40, 0x1540), R32(kTimerCommand)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

// The divider word counts only above 1: the configuration loads it less one, and the start strobes bit 7 for it.
TEST_F(InTimerSequences, OnlyADividerAboveOneIsLoadedAndStrobed) {
  const struct {
    u32 enable;
    u16 divider;
    std::vector<u64> loads;  // of the 16-bit register at 0x24 of the timer
    bool strobed;
  } cases[] = {
      {1, 0, {}, false}, {1, 1, {}, false}, {1, 2, {1}, true}, {1, 0xFFFF, {0xFFFE}, true}, {0, 5, {}, true},
  };
  for (const auto& [enable, divider, loads, strobed] : cases) {
    SCOPED_TRACE(testing::Message() << "enable " << enable << " divider " << divider);
    tAI ai{bus, status};  // every register is dirty, as after the timer's reset
    tAIEngineRecord engine{ai, ai.inTimer, 1};
    tInTimerConfiguration configuration;
    configuration.dividerEnable = enable;
    configuration.divisor = divider;
    programInTimerConfiguration(engine, configuration, status);
    startInTimer(engine, configuration, status);

    std::vector<u64> written;
    bool strobe = false;
    for (const model::tAccess& access : bus.take()) {
      if (access.direction != model::tDirection::kWrite) continue;
      if (access.offset == 0x64) written.push_back(access.value);
      strobe |= access.offset == kTimerCommand && access.value == 0x80;
    }
    EXPECT_EQ(written, loads);
    EXPECT_EQ(strobe, strobed);
    EXPECT_EQ(status.getCode(), kSuccess);
  }
}

}  // namespace
}  // namespace nQelPellam100
