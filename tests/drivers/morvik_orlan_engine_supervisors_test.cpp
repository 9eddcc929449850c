#include "host/resampling_task.h"
#include "tests/drivers/dynamic_signal_fixture.h"

// What the engine supervisors of the Morvik and Orlan modules ask of a task's link.
namespace host {
namespace {

struct tLink {
  const char* model;
  const char* supervisor;
  testing::Matcher<tStatus2> answer;  // without a second peer
};

void PrintTo(const tLink& link, std::ostream* out) { *out << link.model; }

// The Orlan supervisor must find the task's channel supervisor; the Morvik one looks for none.
const tLink kLinks[] = {
    {"8553", "tMorvikVibrexTimingEngineSupervisor", FailsAt(kSuccess, "", 0)},
    {"8684", "tOrlanVibrexTimingEngineSupervisor", FailsAt(kBadState, "tOrlanVibrexTimingEngineSupervisor", 71)},
};

class EngineSupervisorLink : public testing::WithParamInterface<tLink>, public tDynamicSignalFixture {
 protected:
  EngineSupervisorLink() : tDynamicSignalFixture(GetParam().model) { EXPECT_EQ(open(), kSuccess); }
};

TEST_P(EngineSupervisorLink, WithoutASecondPeer) {
  tTask task;
  addResamplingTiming(module, task, resamplingTiming({0}), status, GetParam().supervisor);
  ASSERT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(goTo(task, kLinked), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(, EngineSupervisorLink, testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string("m") + info.param.model; });

}  // namespace
}  // namespace host
