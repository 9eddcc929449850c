/*
 * Runs thread bodies on background threads that the virtual clock knows, and simulates which
 * process the calling thread belongs to. That identity is thread-local, while ended identifiers
 * and pending exit actions are shared under one mutex. Ending a process drains its actions, and a
 * registration for a process that has already ended goes down the same path at once. A controller
 * must be waited for before it is destroyed.
 */
#include "platform/hosted/hrt/thread.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/hosted/hrt/status_word.h"
#include "platform/hosted/hrt/time.h"
#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

constexpr char kController[] = "thread";
constexpr tTime kYieldCost = std::chrono::microseconds(1);

// A new thread starts with the default identifier, not its creator's, and a reset restores only
// that of the thread performing it.
thread_local u32 processId = kDefaultProcessId;
std::atomic<u64> yieldCalls = 0;

struct tProcesses {
  // Recursive, because runAtExit calls endProcess with the lock held and an exit action may call
  // back in here.
  std::recursive_mutex mutex;
  std::set<u32> ended;
  std::multimap<u32, iProcessExitAction*> exitActions;
};

tProcesses& processes() { return immortal<tProcesses>(); }

const tResetHook resetHook([] {
  processes().ended.clear();
  processes().exitActions.clear();
  setProcessId(kDefaultProcessId);
  yieldCalls = 0;
});

class tThreadController final : public iThreadController {
 public:
  // The body is captured by reference, so it must outlive the thread.
  explicit tThreadController(iThread& body) : thread_([&body] { body.run(); }, tThread::kBackground) {}

  ~tThreadController() {
    if (thread_.joinable()) reportViolation("thread destroyed without a wait for its end");
  }

  void wait(i32*) override {
    requirePassiveLevel("wait for a thread");
    thread_.join();
  }

 private:
  tThread thread_;
};

}  // namespace

void setProcessId(u32 id) {
  const std::lock_guard lock(processes().mutex);
  processes().ended.erase(id);
  processId = id;
}

void endProcess(u32 id) {
  const std::lock_guard lock(processes().mutex);
  processes().ended.insert(id);
  // Actions run as if inside the ending process, so getCurrentProcessId returns id there.
  // Extracting each one before its call keeps a nested endProcess from running it again.
  const u32 caller = std::exchange(processId, id);
  while (const auto action = processes().exitActions.extract(id)) action.mapped()->processEnded();
  processId = caller;
}

u64 yields() { return yieldCalls; }

}  // namespace hosted

using namespace hosted;

iThreadController* tThreadControllerFactory::create(const tThreadParameters& parameters, i32* status) {
  if (holdsError(status)) return nullptr;
  if (parameters.thread == nullptr || !mayAllocate(kThread)) {
    report(status, parameters.thread == nullptr ? kBadPointer : kMemoryFull);
    return nullptr;
  }
  iThreadController* controller = new tThreadController(*parameters.thread);
  trackResource(controller, kController);
  return controller;
}

void tThreadControllerFactory::destroy(iThreadController* controller, i32*) {
  if (untrackResource(controller, kController)) delete static_cast<tThreadController*>(controller);
}

void tThreadUtility::sleep(u32 milliseconds, i32* status) {
  tTimerTimeWasterSleep::sleep(milliseconds, kMilliseconds, status);
}

void tThreadUtility::yield(iThreadController*, i32* status) {
  if (holdsError(status)) return;
  requirePassiveLevel("yield");
  ++yieldCalls;
  spinFor(kYieldCost);
}

void tThreadUtility::relax() { spinFor(kYieldCost); }

u32 tProcessUtility::getCurrentProcessId() { return processId; }

void tProcessUtility::runAtExit(u32 id, iProcessExitAction& action) {
  const std::lock_guard lock(processes().mutex);
  processes().exitActions.emplace(id, &action);
  if (processes().ended.contains(id)) endProcess(id);
}
