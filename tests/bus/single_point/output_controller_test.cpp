/*
 * Checks how the output controller reports updates when it sleeps on an event. A second thread
 * plays the endpoint: it pushes numbered status words and then signals the event, while the test's
 * thread sits in waitForUpdate.
 */
#include "bus/single_point/output_controller.h"

#include "bus/status_push/memory_manager.h"
#include "frame/device_codes.h"
#include "model/controller/endpoint.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;

class OutputSinglePointThreaded : public tBusFixture {
 protected:
  OutputSinglePointThreaded() {
    controller.parameters().waitMode = tWaitMode::kEvent;
    // With no lateness allowed, a single extra update is enough to be reported.
    controller.parameters().lateThreshold = 0;
    controller.setTimeout(100);
    controller.configure(status);
    controller.start(status);
    controller.countWrite();
  }

  /// One wait, during which the endpoint pushes so many updates before the event wakes the waiter.
  i32 waitThrough(u32 updates) {
    hosted::tThread endpointSide([&] {
      // The updates are pushed before the signal, so the waiter wakes to find all of them and
      // reads the last word.
      hosted::advance(1ms);
      for (u32 n = 0; n < updates; ++n) endpoint.push(tZorbelOutputHWTSPController::kStatusPushChannel, ++pushed);
      updateEvent.signal();
    });
    tStatus2 result;
    lastWord = controller.waitForUpdate(result);
    return result.getCode();
  }

  model::tEndpoint& endpoint = board.get<model::tEndpoint>();
  tEvent updateEvent{status};
  tZorbelOutputHWTSPController controller{*bus->getStatusPushManager(status), updateEvent};
  u32 pushed = 0;
  u32 lastWord = 0;
};

TEST_F(OutputSinglePointThreaded, AnUpdateThatPassedDuringASleepIsReportedAtTheNextWait) {
  ASSERT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(waitThrough(2), kSuccess);
  EXPECT_EQ(lastWord, 2u);
  // Two updates passed during the first sleep, yet that wait succeeded with word 2. The surplus
  // one surfaces here, and the wait after it is clean again.
  EXPECT_EQ(waitThrough(1), kSampleClockMissed);
  EXPECT_EQ(waitThrough(1), kSuccess);
  EXPECT_EQ(lastWord, 4u);
}

TEST_F(OutputSinglePointThreaded, AWaitThatTimesOutAnswersNoWord) {
  ASSERT_EQ(waitThrough(1), kSuccess);
  ASSERT_EQ(lastWord, 1u);
  tStatus2 result;
  // Nothing is pushed, so the answer is 0 and not the earlier word 1.
  EXPECT_EQ(controller.waitForUpdate(result), 0u);
  EXPECT_EQ(result.getCode(), kOperationTimeout);
}

}  // namespace
}  // namespace nQelPellam100
