/*
 * Plays a script of status words to the decoder of the out-timer's FIFO state, and checks both the
 * state and the number of reads. The bus holds one answer at a time, and a hook puts the next in
 * place after each read.
 */
#include <vector>

#include "primitives/output/out_timer_sequences.h"
#include "regmaps/controller/out_timer.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using enum tOutputFIFOState;

constexpr u32 kEmptyBit = 1u << 28;
constexpr u32 kHalfFullBit = 1u << 29;
constexpr u32 kFullBit = 1u << 30;

using OutTimerStatus = tPlatformFixture;

// The FIFO's level may change between the reads, and each test reads the status anew.
TEST_F(OutTimerStatus, EachTestReadsTheLevelAnew) {
  const struct {
    std::vector<u32> answers;  // what the status register gives at each read
    tOutputFIFOState state;
  } cases[] = {
      {{kEmptyBit | kFullBit}, kEmpty},
      {{0, kFullBit}, kFull},
      {{kFullBit, kHalfFullBit, kHalfFullBit}, kHalfFull},
      {{kFullBit | kHalfFullBit, 0, 0}, kFilling},
  };
  for (const auto& c : cases) {
    tRecordingBus bus;
    tStatus2 status;
    tOutTimer timer{bus, status};
    size_t reads = 0;
    bus.answers[0] = c.answers[0];
    bus.afterAccess = [&](const model::tAccess& access) {
      // Only reads move the script on, and the last answer stays, so a read too many shows in the
      // count.
      if (access.direction == model::tDirection::kRead && ++reads < c.answers.size()) bus.answers[0] = c.answers[reads];
    };
    EXPECT_EQ(decodeOutTimerStatus(timer, status), c.state) << "case " << &c - cases;
    EXPECT_EQ(reads, c.answers.size());
  }
}

TEST_F(OutTimerStatus, AnErrorReadsNothingAndAnswersEmpty) {
  tRecordingBus bus;
  tStatus2 status;
  tOutTimer timer{bus, status};
  // A read would see the full bit, so the answer empty can only come from the error.
  bus.answers[0] = kFullBit;
  setTStatus2(status, kBadState);
  EXPECT_EQ(decodeOutTimerStatus(timer, status), kEmpty);
  EXPECT_THAT(bus.take(), testing::IsEmpty());
}

}  // namespace
}  // namespace nQelPellam100
