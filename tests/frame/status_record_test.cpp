#include "frame/status_record.h"

#include <gmock/gmock.h>

#include <string>

#include "frame/status_view.h"

namespace nQelPellam100 {
namespace {

TEST(StatusRecord, CutsTheComponentAndTakesTheMiddleOutOfALongFileName) {
  const std::string head(49, 'h'), tail(49, 't');
  for (const auto& [given, kept] :
       {std::pair{head + "ab" + tail, head + "ab" + tail}, std::pair{head + "abc" + tail, head + ".." + tail}}) {
    tStatus record;
    ASSERT_TRUE(record.set(-5, {given.c_str(), 7, "twelve_chars"}));
    EXPECT_FALSE(record.set(-7, {"later", 8}));
    EXPECT_EQ(record.file, kept);
    EXPECT_STREQ(record.component, "twelve_ch");
    EXPECT_EQ(record.line, 7U);
  }
}

TEST(StatusRecord, ShortRecordNeitherTakesNorGivesAnOrigin) {
  tStatus record{.size = 16, .file = "not mine", .line = 99};
  EXPECT_TRUE(record.set(-5, {"file", 7}));
  EXPECT_STREQ(record.file, "not mine");

  tStatus2 status;
  toStatus2(record, status);
  EXPECT_EQ(status.getCode(), -5);
  EXPECT_STREQ(status.getFile(), "");
  EXPECT_EQ(status.getLine(), 0U);
}

TEST(StatusRecord, MergeCopiesTheStackUpToItsEndAndOnlyWithTheCode) {
  using tStack = std::array<u64, 10>;
  constexpr tStack kOld = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, kWhole = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const struct {
    i32 held;
    tStack given, kept;
  } cases[] = {{0, kWhole, kWhole}, {3, {1, 2, 0, 4}, {1, 2, 0, 9, 9, 9, 9, 9, 9, 9}}, {-1, kWhole, kOld}};
  for (const auto& c : cases) {
    tStatus record{.code = c.held, .stack = kOld};
    EXPECT_EQ(record.merge({.code = -5, .stack = c.given}), c.held >= 0);
    EXPECT_EQ(record.stack, c.kept);
  }

  // The stack belongs to the code it came with: an error that replaces a merged warning starts without one.
  tStatus record;
  record.merge({.code = 3, .stack = kWhole});
  ASSERT_TRUE(record.set(-5, {"file", 7}));
  EXPECT_EQ(record.stack[0], 0u);
}

TEST(StatusRecord, BridgeShowsTheCallersCodeAndBringsBackTheFailure) {
  tStatus2 status;
  setTStatus2(status, 3, {"warned", 1});
  const i32 seen = withRecord(status, [](tStatus& record) {
    const i32 onEntry = record.code;
    record.set(kOutOfMemory, {"memory", 520});
    return onEntry;
  });
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(status.getCode(), -52000);
  EXPECT_STREQ(status.getComponent(), "vedazedur");
  EXPECT_STREQ(status.getFile(), "memory");
  EXPECT_EQ(status.getLine(), 520U);
}

TEST(StatusView, BothCarriersAnswerEveryQueryOfTheCodeAlike) {
  const struct {
    i32 code;
    bool fatal, notFatal, warning, notWarning, success;
  } cases[] = {
      {-7, true, false, false, true, false}, {0, false, true, false, true, true}, {3, false, true, true, false, false}};
  for (const auto& c : cases) {
    tStatus2 status;
    setTStatus2(status, c.code);
    i32 word = c.code;
    for (const tStatusView view : {tStatusView(status), tStatusView(word)}) {
      SCOPED_TRACE(c.code);
      EXPECT_EQ(view.getCode(), c.code);
      EXPECT_EQ(view.isFatal(), c.fatal);
      EXPECT_EQ(view.isNotFatal(), c.notFatal);
      EXPECT_EQ(view.isWarning(), c.warning);
      EXPECT_EQ(view.isNotWarning(), c.notWarning);
      EXPECT_EQ(view.isSuccess(), c.success);
    }
  }
}

TEST(StatusView, BothCarriersFollowOneRuleButAWordKeepsNoOrigin) {
  tStatus2 status, failure;
  setTStatus2(failure, -7, {"failed", 2});
  i32 word = 0;
  for (const auto& [view, file] : {std::pair{tStatusView(status), "failed"}, std::pair{tStatusView(word), ""}}) {
    EXPECT_FALSE(view.set(0, tOrigin::here()));
    EXPECT_TRUE(view.set(3, tOrigin::here()));
    EXPECT_FALSE(view.set(4, tOrigin::here()));
    EXPECT_TRUE(view.merge(failure));
    EXPECT_FALSE(view.set(-9, tOrigin::here()));
    EXPECT_EQ(view.getCode(), -7);
    EXPECT_STREQ(view.getFile(), file);
    view.clear();
    EXPECT_TRUE(view.isSuccess());
  }
}

}  // namespace
}  // namespace nQelPellam100
