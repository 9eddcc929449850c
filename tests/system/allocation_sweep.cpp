#include <array>
#include <cstring>

#include "bus/server/protocol.h"
#include "platform/hosted/kernel/physical_memory.h"
#include "tests/system/model_fixture.h"

// Never a crash, a leak or a reservation left behind, and the device works afterwards. A run that met its failure and
// still reports success must have done what a run without one does. A family joins through its file in host/families/.
namespace host {
namespace {

using namespace nRegisterAccess;
using hosted::tContext;

/// A stretch of the register conversation, split by context. Each part is compared whole, but not how they interleave:
/// a task that waits for an interrupt goes on once a listener releases it, while the interrupt's callbacks, on another
/// thread, still acknowledge the source and re-arm the status ring.
using tConversation = std::array<model::tAccesses, 3>;
constexpr std::array<tContext, 3> kContexts = {tContext::kCaller, tContext::kBackground, tContext::kInterrupt};
constexpr std::array<const char*, 3> kContextNames = {"the caller's", "the module thread's", "the interrupts'"};

tConversation conversationOf(const model::tBoard& board) {
  tConversation conversation;
  for (size_t context = 0; context < kContexts.size(); ++context) {
    conversation[context] = board.accessesFrom(kContexts[context]);
  }
  return conversation;
}

/// What a run did that others can see.
struct tOutcome {
  /// "name number" of each entry that the open added to the global pool, in order.
  std::vector<std::string> published;
  /// The names of the register-access server's maps, or the code that refused the list.
  std::string registerMaps;
  /// The register conversation of the attach and open, then that of each task.
  std::vector<tConversation> conversations;
  /// Each task's samples.
  std::vector<std::vector<std::vector<u32>>> samples;
};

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
    tStatus2 status;
    failure_ = {n, span, hosted::allocationCount()};
    hosted::failAllocation(n, span);
    const tOutcome outcome = run(module, status);
    const bool metFailure = resume(false);
    if (!metFailure) {
      EXPECT_EQ(describe(status), "0");
    } else if (status.isNotFatal()) {
      expectSame(outcome, clean_);
    }

    // The same driver, if there is one, works again.
    tStatus2 again;
    module.board.setRecording(false);
    if (!attached_) module.attach(again);
    module.open(again);
    runTasks(module, again);
    EXPECT_EQ(describe(again), "0") << "after " << describe(status);
    return metFailure;
  }

  /// Once the interrupt that released the caller has been served whole: its callbacks may still be running on
  /// another thread, and the status ring's last words come after the queue's lock is given back.
  static void stopRecording(tPluggedModule& module) {
    hosted::settle();
    module.board.setRecording(false);
  }

  /// Attaches, opens, runs the tasks and closes, all with one status, and notes what it did.
  tOutcome run(tPluggedModule& module, tStatus2& status) {
    tOutcome outcome;
    // DMA memory from the same addresses in every run, since the driver writes them to the module.
    hosted::placePages(hosted::kHighMemory, hosted::kScatteredPages);
    module.board.setRecording(true);
    hosted::forgetPoolChanges();
    module.attach(status);
    attached_ = status.isNotFatal();
    module.open(status);
    stopRecording(module);
    outcome.conversations.push_back(conversationOf(module.board));
    for (const hosted::tPoolChange& change : hosted::poolChanges()) {
      if (change.added && (change.device == module.guid || change.resource == "other")) {
        outcome.published.push_back(change.resource);
      }
    }
    outcome.registerMaps = pause([&] { return registerMaps(module, status); });
    for (const tTaskKind& task : module.family.tasks) {
      if (status.isFatal()) break;
      module.board.clearRecord();
      module.board.setRecording(true);
      outcome.samples.push_back(task.run(module, status).points);
      stopRecording(module);
      outcome.conversations.push_back(conversationOf(module.board));
    }
    module.close(status);
    return outcome;
  }

  static std::string registerMaps(tPluggedModule& module, const tStatus2& status) {
    if (status.isFatal()) return "not open";
    tStatus2 asked;
    const std::vector<u8> length = module.control(kGetRegisterMapListLength, asked, {}, std::vector<u8>(4));
    u32 size = 0;
    std::memcpy(&size, length.data(), sizeof size);
    const std::vector<u8> names = module.control(kListRegisterMaps, asked, {}, std::vector<u8>(size + 4));
    if (asked.isFatal()) return describe(asked);
    return std::string(names.begin() + 4, names.end());
  }

  static void expectSame(const tOutcome& outcome, const tOutcome& clean) {
    EXPECT_EQ(outcome.published, clean.published) << "a failure reported as success";
    EXPECT_EQ(outcome.registerMaps, clean.registerMaps) << "a failure reported as success";
    EXPECT_EQ(outcome.samples, clean.samples) << "a failure reported as success";
    ASSERT_EQ(outcome.conversations.size(), clean.conversations.size());
    for (size_t part = 0; part < clean.conversations.size(); ++part) {
      for (size_t context = 0; context < kContexts.size(); ++context) {
        const model::tAccesses& got = outcome.conversations[part][context];
        const model::tAccesses& expected = clean.conversations[part][context];
        const size_t at = std::ranges::mismatch(got, expected).in1 - got.begin();
        const auto access = [&](const model::tAccesses& accesses) {
          return at < accesses.size() ? testing::PrintToString(accesses[at]) : std::string("none");
        };
        EXPECT_TRUE(got == expected) << "a failure reported as success: conversation " << part
                                     << " (0 is the open) has " << access(got) << " for " << access(expected)
                                     << " at access " << at << " of " << kContextNames[context];
      }
    }
  }

  /// Runs a step of the oracle's own with no allocation failing, and then goes on counting towards the failing one.
  template <class tStep>
  std::invoke_result_t<tStep> pause(tStep step) {
    const bool armed = failure_.n != 0;
    if (armed) resume(true);
    auto result = step();
    if (armed) {
      if (!failure_.met) {
        hosted::failAllocation(failure_.n, failure_.span);
      } else if (failure_.span == hosted::kFromThenOn) {
        hosted::failAllocation(1, failure_.span);
      }
    }
    return result;
  }

  /// Stops the failing and counts what has gone towards it; answers whether it struck.
  bool resume(bool pausing) {
    const u64 done = hosted::allocationCount() - failure_.start;
    failure_.met = hosted::stopFailingAllocations() || failure_.met;
    if (pausing && !failure_.met) failure_.n -= done;
    failure_.start = hosted::allocationCount();
    return failure_.met;
  }

  AllocationSweep() {
    // What the module keeps until it is unloaded, such as the registry's answers, is no leak of a later run.
    tPluggedModule module(*GetParam());
    runDevice(module);

    tStatus2 status;
    tPluggedModule first(*GetParam());
    clean_ = run(first, status);
    EXPECT_EQ(describe(status), "0");
    tPluggedModule second(*GetParam());
    expectSame(run(second, status), clean_);  // the oracle itself is repeatable
  }

  struct {
    u64 n = 0;
    hosted::tFailureSpan span = hosted::kOnce;
    u64 start = 0;
    bool met = false;
  } failure_;
  tOutcome clean_;
  bool attached_ = false;
};

TEST_P(AllocationSweep, SurvivesEachAllocationFailingOnce) { sweep(hosted::kOnce); }

TEST_P(AllocationSweep, SurvivesMemoryRunningOutAtEachPoint) { sweep(hosted::kFromThenOn); }

INSTANTIATE_TEST_SUITE_P(, AllocationSweep, testing::ValuesIn(families()), nameOf);
// It runs another model's FPGA image.
INSTANTIATE_TEST_SUITE_P(SharedImage, AllocationSweep, testing::Values(findModel("8548")), nameOf);

}  // namespace
}  // namespace host
