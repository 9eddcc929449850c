#include "frame/status.h"

#include <gtest/gtest.h>

namespace nQelPellam100 {
namespace {

TEST(Status, FirstErrorWinsAndAWarningYieldsOnlyToAnError) {
  const struct {
    i32 held, offered, result;
  } cases[] = {{0, -5, -5}, {0, 3, 3}, {-5, -7, -5}, {-5, 3, -5}, {3, -7, -7},
               {3, 4, 3},   {3, 0, 3}, {-5, 0, -5},  {0, 0, 0}};
  for (const auto& c : cases) {
    tStatus2 status;
    setTStatus2(status, c.held);
    EXPECT_EQ(setTStatus2(status, c.offered), c.result != c.held);
    EXPECT_EQ(status.getCode(), c.result) << c.held << " then " << c.offered;

    i32 word = c.held;
    EXPECT_EQ(setStatusWord(word, c.offered), c.result != c.held);
    EXPECT_EQ(word, c.result) << "a plain word: " << c.held << " then " << c.offered;

    tStatus2 merged, other;
    setTStatus2(merged, c.held, {"held", 1});
    setTStatus2(other, c.offered, {"offered", 2});
    mergeStatus(merged, other);
    EXPECT_EQ(merged.getCode(), c.result) << "merged: " << c.held << " then " << c.offered;
    EXPECT_STREQ(merged.getFile(), c.result != c.held ? "offered" : c.held != 0 ? "held" : "");
  }
}

TEST(Status, ReleaseEmptiesTheStatusForReuse) {
  tStatus2 status;
  setTStatus2(status, kBadState, {"first", 431});
  releaseStatus2(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_FALSE(status.hasDetails());
  EXPECT_TRUE(setTStatus2(status, kEndOfBufferWarning, {"second", 7}));
  EXPECT_STREQ(status.getFile(), "second");
}

TEST(Status, MergedStepRunsAfterAFailureAndKeepsTheFirstOrigin) {
  tStatus2 status;
  runMerged(status, [](tStatus2& step) { setTStatus2(step, kBadState, {"first", 431}); });
  bool startedClean = false;
  runMerged(status, [&](tStatus2& step) {
    startedClean = step.isSuccess();
    setTStatus2(step, kBadPointer, {"second", 7});
  });
  EXPECT_TRUE(startedClean);
  EXPECT_EQ(status.getCode(), kBadState);
  EXPECT_STREQ(status.getComponent(), "vedazeduri");
  EXPECT_STREQ(status.getFile(), "first");
  EXPECT_EQ(status.getLine(), 431U);
}

}  // namespace
}  // namespace nQelPellam100
