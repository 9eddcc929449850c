/*
 * Runs parts forward and back through two rollback helpers and reads the order of steps from a
 * shared log.
 */
#include "frame/rollback.h"

#include <gmock/gmock.h>

#include <string>

namespace nQelPellam100 {
namespace {

struct tPart {
  void up(tStatus2& status) { note('+', upCode, status); }
  void down(tStatus2& status) { note('-', downCode, status); }
  void note(char step, i32 code, tStatus2& status) {
    // Logs only when handed a status without an error, so the log also shows what status the
    // helper passed in.
    if (status.isNotFatal()) *log += {step, name};
    setTStatus2(status, code);
  }

  std::string* log;
  char name;
  i32 upCode = 0;
  i32 downCode = 0;
};

TEST(Rollback, UndoesThePartsBeforeTheFailingOneAndKeepsItsError) {
  std::string log;
  tPart parts[] = {{&log, 'a'}, {&log, 'b', 0, kBadMode}, {&log, 'c', kBadState}, {&log, 'd'}};
  tStatus2 status;
  forwardWithRollback(parts, &tPart::up, &tPart::down, status);
  // c failed to come up, so it is not taken down, and d is not reached. The failure of b on the
  // way down neither spares a nor replaces kBadState.
  EXPECT_EQ(log, "+a+b+c-b-a");
  EXPECT_EQ(status.getCode(), kBadState);

  // Status still holds the error, so neither helper adds a step.
  forwardWithRollback(parts, &tPart::up, &tPart::down, status);
  reverseWithMerge(parts, &tPart::down, status);
  EXPECT_EQ(log, "+a+b+c-b-a");
}

TEST(Rollback, TheWayDownVisitsEveryPartAndKeepsTheFirstError) {
  std::string log;
  // Going down from c, its warning gives way to b's kBadState, which then outlasts a's kBadMode.
  tPart parts[] = {{&log, 'a', 0, kBadMode}, {&log, 'b', 0, kBadState}, {&log, 'c', 0, kSystemFaultWarning}};
  tStatus2 status;
  reverseWithMerge(parts, &tPart::down, status);
  EXPECT_EQ(log, "-c-b-a");
  EXPECT_EQ(status.getCode(), kBadState);
}

}  // namespace
}  // namespace nQelPellam100
