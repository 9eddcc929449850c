/*
 * Checks how tModuleList walks its modules when one of them fails. Four logging modules go into a
 * list, one list step is run on them, and the log they share shows which were called and in what
 * order. Steps that bring modules up stop at a failure and undo the modules before it in reverse;
 * steps that take them down carry on to the first module.
 */
#include "primitives/channels/module_list.h"

#include <deque>
#include <string>

#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

/// Notes each step in a log that the modules share, as the step's name and the module's number.
struct tModule : iChannelModule {
  tModule(std::string& log, int number) : log(log), number(number) {}

  void commit(tStatus2& status) override { note("commit", status); }
  void arm(tStatus2& status) override { note("arm", status); }
  void start(tStatus2& status) override { note("start", status); }
  void stop(tStatus2& status) override { note("stop", status); }
  void disarm(tStatus2& status) override { note("disarm", status); }
  void uncommit(tStatus2& status) override { note("uncommit", status); }

  void note(const char* step, tStatus2& status) {
    log += step + std::to_string(number) + " ";
    setTStatus2(status, outcome);
  }

  std::string& log;
  int number;
  i32 outcome = kSuccess;
};

using ModuleList = tPlatformFixture;

TEST_F(ModuleList, AFailureUndoesEarlierModulesOnTheWayUpAndStopsNothingOnTheWayDown) {
  const struct {
    void (tModuleList::*step)(tStatus2&) const;
    const char* log;
  } kCases[] = {
      {&tModuleList::commitAll, "commit0 commit1 commit2 uncommit1 uncommit0 "},
      {&tModuleList::armAll, "arm0 arm1 arm2 disarm1 disarm0 "},
      {&tModuleList::startAll, "start0 start1 start2 stop1 stop0 "},
      {&tModuleList::stopAll, "stop3 stop2 stop1 stop0 "},
      {&tModuleList::disarmAll, "disarm3 disarm2 disarm1 disarm0 "},
      {&tModuleList::uncommitAll, "uncommit3 uncommit2 uncommit1 uncommit0 "},
  };
  for (const auto& [step, expected] : kCases) {
    std::string log;
    // A deque keeps its elements in place as it grows at the end, so the pointers given to the
    // list stay valid.
    std::deque<tModule> modules;
    tModuleList list;
    tStatus2 status;
    for (int n = 0; n < 4; ++n) list.pushBackPointer(&modules.emplace_back(log, n), status);
    // Going up, module 2 ends the walk and module 3 is not reached. Going down, module 3 comes
    // first with its warning, which module 2's fault must replace in the status.
    modules[2].outcome = kFirmwareFault;
    modules[3].outcome = kSystemFaultWarning;

    (list.*step)(status);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(status.getCode(), kFirmwareFault);
  }
}

}  // namespace
}  // namespace nQelPellam100
