#include "tests/system/model_fixture.h"

// The module is pulled from its slot in the middle of a run, and reads all ones from then on. Every call still returns,
// and nothing is left behind. A family joins through its file in host/families/.
namespace host {
namespace {

using namespace std::chrono_literals;

/// A step makes several calls, each of which may sit out the time-outs of several handshakes.
constexpr hosted::tTime kLongestStep = 10min;
constexpr u64 kMostAccesses = 2'000'000;

class PulledModule : public tModelFixture {
 protected:
  /// The numbers of the accesses at which a step of a healthy run first reads or writes a register. A step with many
  /// is thinned out, unless PULL_EVERYWHERE is set.
  std::vector<u64> placesToPull() {
    const size_t mostPerStep = std::getenv("PULL_EVERYWHERE") ? SIZE_MAX : 12;
    tPluggedModule module(*GetParam());
    std::vector<u64> places;
    std::vector<u64> inStep;
    std::set<std::pair<model::tDirection, u32>> seen;
    u64 count = 0;
    module.board.observe([&](const model::tAccess& access) {
      if (seen.insert({access.direction, access.offset}).second) inStep.push_back(count);
      ++count;
    });
    const auto failure = runDevice(module, [&](const tStepResult&) {
      const size_t wanted = std::min(inStep.size(), mostPerStep);
      for (size_t index = 0; index < wanted; ++index) places.push_back(inStep[index * inStep.size() / wanted]);
      inStep.clear();
      seen.clear();
    });
    EXPECT_FALSE(failure);
    return places;
  }

  void runPulledAt(u64 place) {
    tPluggedModule module(*GetParam());
    model::tBoard& board = module.board;
    u64 count = 0;
    const auto pullWhenDue = [&] {
      if (count != place) return;
      board.setPulled(true);
      board.schedule().dieAfter(0);
    };
    pullWhenDue();
    board.setRecording(false);
    board.observe([&](const model::tAccess& access) {
      if (++count == place + kMostAccesses) {
        ADD_FAILURE() << "no end to the accesses to " << hex(access.offset, 5);
        std::abort();
      }
      pullWhenDue();
    });

    hosted::tTime start = hosted::now();
    runDevice(module, [&](const tStepResult& step) {
      EXPECT_LE(hosted::now() - start, kLongestStep) << step.name;
      EXPECT_EQ(hosted::heldReservationCount(), 0u) << step.name;
      start = hosted::now();
    });
    EXPECT_LE(hosted::now() - start, kLongestStep) << "deleting the driver";
  }
};

TEST_P(PulledModule, EveryCallReturnsAndNothingIsLeft) {
  const std::vector<u64> places = placesToPull();
  ASSERT_FALSE(places.empty());
  const size_t liveBefore = hosted::liveResourceCount();
  for (const u64 place : places) {
    SCOPED_TRACE("pulled before access " + std::to_string(place));
    runPulledAt(place);
    EXPECT_EQ(hosted::liveResourceCount(), liveBefore) << testing::PrintToString(hosted::liveResources().back());
    EXPECT_EQ(hosted::publishedResourceCount(), 0u);
    EXPECT_THAT(hosted::takeViolations(), testing::IsEmpty());
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(, PulledModule, testing::ValuesIn(families()), nameOf);

}  // namespace
}  // namespace host
