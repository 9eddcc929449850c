/*
 * Starts the built host program through a shell and checks its exit status and the text it prints,
 * for good and for bad arguments. The later tests call `runDevice` in this process instead, where
 * a test can alter the board beforehand and watch each step through a callback.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdio>

#include "model/modules/common_block.h"
#include "tests/system/model_fixture.h"

// The host as its user sees it.
namespace host {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using testing::StartsWith;

struct tOutcome {
  int exitStatus = 0;
  /// Of both output streams.
  std::vector<std::string> lines;
};

// The shell splits `arguments`, so "8562 8564" arrives as two words, while the quotes keep a
// program path with spaces whole.
tOutcome runHost(const std::string& arguments) {
  tOutcome outcome;
  FILE* const output = popen(("'" HOST_PROGRAM "' " + arguments + " 2>&1").c_str(), "r");
  // Each entry keeps its newline, which the expected lines must include; output of 500 characters
  // or more without one is split over several entries.
  for (char line[500]; fgets(line, sizeof line, output) != nullptr;) outcome.lines.emplace_back(line);
  // `pclose` returns a wait status, not the exit code itself.
  outcome.exitStatus = WEXITSTATUS(pclose(output));
  return outcome;
}

TEST(HostProgram, RunsTheDefaultModelFromLoadToUnload) {
  const tOutcome outcome = runHost("");
  ASSERT_EQ(outcome.exitStatus, 0);
  EXPECT_THAT(outcome.lines.front(), StartsWith("PXIe-8562"));
  EXPECT_THAT(outcome.lines, Contains(HasSubstr("0x00000305")));
  EXPECT_EQ(outcome.lines.back(), "0 blocks leaked\n");
  // Compares the whole output, so nothing printed may vary between runs.
  EXPECT_EQ(runHost("0x3a47").lines, outcome.lines);
  EXPECT_THAT(runHost("--trace").lines, Contains("  W32(0x20078, 0x7FF)\n"));
  EXPECT_THAT(runHost("list").lines, SizeIs(27));
}

TEST(HostProgram, RefusesABadArgumentInOneLine) {
  for (const char* arguments : {"9999", "''", "--tarce", "8562 8564", "'' 8564", "list -x"}) {
    const tOutcome outcome = runHost(arguments);
    EXPECT_EQ(outcome.exitStatus, 2) << arguments;
    EXPECT_THAT(outcome.lines, SizeIs(1)) << arguments;
  }
}

using HostRun = tModuleFixture;

TEST_F(HostRun, AFailedStepSkipsToTheCloseAndIsTheOneReported) {
  tPluggedModule module(*findModel("8562"));
  // Attach and open still succeed with this; the self-test is the first step to fail.
  module.board.get<model::tCommonBlock>().identification = 0;
  std::vector<std::string> steps;
  const auto failure = runDevice(module, [&](const tStepResult& step) { steps.push_back(step.name); });
  EXPECT_THAT(steps, ElementsAre("attach", "open", "self-test", "close"));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->name, "self-test");
  EXPECT_THAT(describe(failure->status), testing::ContainsRegex("-200020.*tPXIe_VXDriver.*289"));
  EXPECT_EQ(hosted::publishedResourceCount(), 0u);
}

TEST_F(HostRun, OnlyAModelWithoutASelfTestIsRemarkedAsSuch) {
  const std::pair<const char*, std::string> cases[] = {{"8562", ""}, {"8692", "no self-test"}};
  for (const auto& [name, remark] : cases) {
    tPluggedModule module(*findModel(name));
    // Matches neither expected remark, so a run that reports no self-test step fails here.
    std::string selfTest = "not run";
    const auto failure = runDevice(module, [&](const tStepResult& step) {
      if (step.name == "self-test") selfTest = step.remark;
    });
    EXPECT_FALSE(failure) << name;
    EXPECT_EQ(selfTest, remark) << name;
  }
}

}  // namespace
}  // namespace host
