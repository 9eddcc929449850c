#include "frame/device_codes.h"
#include "primitives/timing/acquired_count.h"
#include "primitives/timing/fixed_point_time.h"
#include "primitives/translators/input_translators.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using TimingArithmetic = tPlatformFixture;

TEST_F(TimingArithmetic, MultipliesWithSignAndRounding) {
  constexpr u64 kHalf = u64{1} << 63;
  const tAbsoluteTime cases[][3] = {
      {{kHalf, 1}, {0, -2}, {0, -3}},              // 1.5 x -2
      {{kHalf, -2}, {kHalf, -2}, {kHalf / 2, 2}},  // -1.5 x -1.5
      {{kHalf, 0}, {1, 0}, {1, 0}},                // half a step rounds up,
      {{kHalf, -1}, {1, 0}, {~u64{0}, -1}},        // and away from zero
      {{kHalf - 1, 0}, {1, 0}, {0, 0}},
  };
  for (const auto& [a, b, expected] : cases) {
    tAbsoluteTime product = a;
    multiplyFixed64x64(product, b);
    EXPECT_EQ(product, expected);
  }
  EXPECT_EQ(advanceTime({kHalf, 10}, 3, {kHalf, 0}), (tAbsoluteTime{0, 12}));
}

TEST_F(TimingArithmetic, CountsAcquiredSamples) {
  const auto triggered = [](i32 state, u32 events = 0) {
    return tAcquisitionProgress{true, false, 20, 100, {30, 0}, {7, 1}, events, state};
  };
  constexpr u64 kWrappedDifference = 0xFFFFFFF5;  // 20 - 30 - 1
  constexpr u64 kBeforeTrigger = 0x100000007 + 20;
  const struct {
    tAcquisitionProgress progress;
    u64 plain;
    u64 byState;
  } cases[] = {
      {{.remaining = {0xFFFFFFFF, 1}}, 0x100000000, 0x100000000},
      {{.referenceMode = true, .totalCount = 100, .remaining = {40, 1}}, 100, 100},
      {{.referenceMode = true, .continuous = true, .totalCount = 100, .remaining = {40, 2}}, 259, 259},
      {triggered(2), kWrappedDifference, kWrappedDifference},
      {triggered(3), kWrappedDifference, kBeforeTrigger},
      {triggered(7, 1), kBeforeTrigger + 69, kBeforeTrigger + 69},
      {triggered(5), 0, 0},
      {triggered(-1), 0, 0},
  };
  for (const auto& [progress, plain, byState] : cases) {
    tStatus2 first;
    tStatus2 second;
    EXPECT_EQ(computeAcquiredCount(progress, first), plain);
    EXPECT_EQ(computeAcquiredCountByState(progress, second), byState);
    EXPECT_EQ(first.getCode(), plain == 0 ? kUnexpectedEngineState : kSuccess);
    EXPECT_EQ(second.getCode(), first.getCode());
  }
}

TEST_F(TimingArithmetic, DropsACounterThatWrappedWhileItWasRead) {
  u32 wraps = 4;
  const tExtendedCounter counter = readExtendedCounter([&] { return ++wraps; }, [&] { return wraps; });
  EXPECT_EQ(counter.value, 0u);
  EXPECT_EQ(counter.wraps, 5u);
}

TEST_F(TimingArithmetic, TranslatesTheIrregularInputCodes) {
  const struct {
    const tTranslator& translate;
    u32 value;
    u32 code;
    u32 errorLine;
  } cases[] = {
      {translateInputTerminal, 62, 40, 0},      {translateInputTerminal, 63, 29, 0},
      {translateInputTerminal, 29, 0, 364},     {translateInputTerminal, 61, 0, 364},
      {translateInputTerminalB, 28, 0, 608},    {translateInputTerminalB, 33, 33, 0},
      {translateInputTerminalC, 28, 28, 0},     {translateInputTerminalC, 33, 0, 825},
      {translateInputTerminalC, 31, 31, 0},     {translateInputTerminalC, 32, 0, 825},
      {translateInputTerminalD, 61, 40, 0},     {translateInputTerminalD, 40, 0, 1036},
      {translateInputTerminalD, 35, 0, 1036},   {translateInputTerminalD, 36, 36, 0},
      {translateInputSourceCode, 0, 28, 0},     {translateInputSourceCode, 19, 18, 0},
      {translateInputSourceCode, 18, 28, 1243}, {translateInputSourceCode, 34, 31, 0},
      {translateInputSourceCode, 31, 28, 1243}, {translateInputSourceCode, 32, 0, 0},
      {translateInputSourceCode, 33, 19, 0},    {translateInputSourceCode, 30, 30, 0},
      {translateInputSourceCode, 28, 28, 1243}, {translateInputTwoBitCode, 4, 0, 1304},
      {translateEngineTwoBitCode, 4, 0, 1286},
  };
  for (const auto& [translate, value, code, errorLine] : cases) {
    tStatus2 status;
    EXPECT_EQ(translate(value, status), code) << value;
    EXPECT_EQ(status.getLine(), errorLine) << value;
  }
  // A listed value is translated also under an error, which stays as it was.
  tStatus2 failed;
  setTStatus2(failed, kBadState);
  EXPECT_EQ(translateInputTerminal(62, failed), 40u);
  EXPECT_EQ(failed.getCode(), kBadState);
}

}  // namespace
}  // namespace nQelPellam100
