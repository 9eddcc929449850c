/*
 * Drives compareVersion with a caller's newest and oldest versions and reads the verdict from the
 * status it is handed. The installed range is 2.0.0a0 - 25.5.0f292, as the trace text spells out.
 * Failed checks and trace lines pile up outside the call, so the fixture drains both before a test
 * starts.
 */
#include "entry/exports.h"
#include "frame/version.h"
#include "platform/hosted/status/diagnostics.h"
#include "tests/support/platform_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::HasSubstr;
using testing::StartsWith;

class CompareVersion : public tPlatformFixture {
 protected:
  CompareVersion() {
    hosted::takeFailedChecks();
    hosted::takeTraceLines();
  }
};

TEST_F(CompareVersion, AcceptsExactlyTheRangesThatOverlapItsOwn) {
  // Both ends are inclusive: newest 2.0.0a0 just reaches the lower end, while 2.0.0d9 misses it
  // because phase d sorts before a. A warning such as 5 survives success and gives way to an
  // error, but an earlier -5 stays.
  const struct {
    tSSVersion newest, oldest;
    i32 before, after;
  } cases[] = {
      {"2.0.0a0"_version, "1.0.0d0"_version, 0, 0},
      {"30.0.0f0"_version, "25.5.0f292"_version, 5, 5},
      {"2.0.0d9"_version, "1.0.0d0"_version, 0, -50253},
      {"27.0.0f0"_version, "25.5.0f293"_version, 5, -50252},
      {"3.0.0f0"_version, "4.0.0f0"_version, 0, -50000},
      {"3.0.0f0"_version, "4.0.0f0"_version, -5, -5},
      // Inverted and too old at once: the inverted range is named.
      {"1.0.0f0"_version, "1.5.0f0"_version, 0, -50000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    i32 status = c.before;
    compareVersion(c.newest, c.oldest, status, nullptr);
    EXPECT_EQ(status, c.after);
    // Taking the lines also empties the list, so a case does not count the line left by the case
    // before it.
    EXPECT_EQ(hosted::takeTraceLines().size(), c.after != c.before ? 1u : 0u);
  }
}

TEST_F(CompareVersion, TracesWhoWantedWhat) {
  i32 status = kSuccess;
  compareVersion("1.0.0f0"_version, "1.0.0d0"_version, status, "caller");
  EXPECT_THAT(hosted::takeFailedChecks(), ElementsAre(Field(&hosted::tFailedCheck::line, 117)));
  EXPECT_THAT(hosted::takeTraceLines(),
              ElementsAre(AllOf(
                  // The check is at the named caller's line; the trace line itself says 105 for either caller.
                  StartsWith("[vedazeduri 117] "), HasSubstr(":105: "),
                  EndsWith("version check failed with status = -50253. Component 'caller' desires the range "
                           "1.0.0d0 - 1.0.0f0 however the installed range is 2.0.0a0 - 25.5.0f292"))));
}

}  // namespace
}  // namespace nQelVarnel100
