#include "tests/system/model_fixture.h"

// Never a crash, a leak or a reservation left behind, and the device works afterwards. A family joins through its file
// in host/families/.
namespace host {
namespace {

class AllocationSweep : public tModelFixture {
 protected:
  /// Fails the n-th allocation of attach, open, tasks and close, for every n.
  void sweep(hosted::tFailureSpan span) {
    for (u64 n = 1; !HasFailure(); ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n));
      const size_t liveBefore = hosted::liveResourceCount();
      const bool metFailure = runWithFailure(n, span);
      EXPECT_EQ(hosted::liveResourceCount(), liveBefore) << testing::PrintToString(hosted::liveResources().back());
      EXPECT_EQ(hosted::publishedResourceCount(), 0u);
      if (!metFailure) return;
    }
  }

  bool runWithFailure(u64 n, hosted::tFailureSpan span) {
    tPluggedModule module(*GetParam());
    module.board.setRecording(false);
    tStatus2 status;
    hosted::failAllocation(n, span);
    module.attach(status);
    const bool attached = status.isNotFatal();
    module.open(status);
    runTasks(module, status);
    EXPECT_EQ(hosted::heldReservationCount(), 0u);
    module.close(status);
    const bool metFailure = hosted::stopFailingAllocations();
    if (!metFailure) {
      EXPECT_EQ(describe(status), "0");
    }

    // The same driver, if there is one, works again.
    tStatus2 again;
    if (!attached) module.attach(again);
    module.open(again);
    runTasks(module, again);
    EXPECT_EQ(describe(again), "0") << "after " << describe(status);
    return metFailure;
  }

  AllocationSweep() {
    // What the module keeps until it is unloaded, such as the registry's answers, is no leak of a later run.
    tPluggedModule module(*GetParam());
    runDevice(module);
  }
};

TEST_P(AllocationSweep, SurvivesEachAllocationFailingOnce) { sweep(hosted::kOnce); }

TEST_P(AllocationSweep, SurvivesMemoryRunningOutAtEachPoint) { sweep(hosted::kFromThenOn); }

INSTANTIATE_TEST_SUITE_P(, AllocationSweep, testing::ValuesIn(families()), nameOf);
// It runs another model's FPGA image.
INSTANTIATE_TEST_SUITE_P(SharedImage, AllocationSweep, testing::Values(findModel("8548")), nameOf);

}  // namespace
}  // namespace host
