/*
 * Drives a hosted task with calls drawn from a fuzz input. The constructor keeps the supervisors
 * that the task accepts in members_, beside the requests they came from; configure and control
 * then pick one member, while transfer walks the whole list. Edits build on one another, because
 * one that still parses replaces the stored request. Errors from the task are traced, not checked.
 */
#include "tests/fuzz/device/hostile_task.h"

#include <algorithm>

#include "host/text.h"
#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/resources/global_pool.h"
#include "supervisors/timing/timing_codes.h"
#include "supervisors/transfer/single_point_supervisor.h"
#include "tests/fuzz/require.h"

namespace fuzz {
namespace {

using namespace host;
using enum hosted::tTaskState;

// The codes from first to first + count - 1, so {255, 36} covers 255 to 290.
struct tCodes {
  u32 first;
  u32 count;
};

/// Where the supervisors have their codes. A range is repeated to weigh it.
constexpr tCodes kSupervisorCodes[] = {
    {255, 36},       {800, 16},          {410, 6},        {400, 2},  {255, 7},   {0x696E7075, 4},
    {0x68686F6D, 2}, {kActionCommit, 4}, {255, 36},       {908, 2},  {920, 2},   {3233, 2},
    {69, 1},         {440, 1},           {0x68686F7A, 1}, {800, 16}, {4096, 10},
};

constexpr u32 kCodesThatWait[] = {kControlWaitForNextClock, kControlWaitForNextClockWithin,
                                  kControlWaitForReferenceTrigger};

/// A caller may ask to wait for ever, and such a wait must end when another thread interrupts the task.
class tImpatientUser {
 public:
  // The thread starts inside this initializer and may read done_ at once, so done_ has to be
  // declared before thread_. The destructor sets done_ before thread_ is destroyed, which ends the
  // wait early when the control call came back in time.
  explicit tImpatientUser(tTask& task)
      : thread_([this, &task] {
          const hosted::tTime patience = std::chrono::milliseconds(3);
          tStatus2 status;
          if (!hosted::blockUntil([this] { return done_.load(); }, hosted::now() + patience)) task.interrupt(status);
        }) {}
  ~tImpatientUser() { done_ = true; }

 private:
  std::atomic<bool> done_ = false;
  hosted::tThread thread_;
};

}  // namespace

void trace(const std::string& step, const tStatus2& status) {
  static const bool wanted = std::getenv("FUZZ_TRACE") != nullptr;
  if (wanted) std::fprintf(stderr, "%s: %s\n", step.c_str(), describe(status).c_str());
}

// The order of the draws is the input format. After the words, a tail byte below 128 adds nothing,
// 128 to 191 adds that many less 128 drawn bytes, and 192 or more adds zeros; 130 adds two bytes.
tBlocks::tBlocks(tChoices& choices) {
  constexpr size_t kSizes[] = {0, 1024, 4, 8, 1, 3, 12, 16, 64, 300};
  out.resize(choices.among(kSizes));
  for (size_t words = choices.below(8); words > 0; --words) {
    const u64 word = choices.number();
    for (u32 shift = 0; shift < 32; shift += 8) in.push_back(static_cast<u8>(word >> shift));
  }
  const u8 tail = choices.byte();
  if (tail >= 192) in.resize(in.size() + choices.among(kSizes));
  for (u32 count = tail >= 128 && tail < 192 ? tail - 128 : 0; count > 0; --count) in.push_back(choices.byte());
  // Spare capacity could hide a read just past the end of the block.
  in.shrink_to_fit();
}

std::string tBlocks::describe() const {
  std::string text = " out " + std::to_string(out.size()) + ", in " + std::to_string(in.size());
  for (size_t index = 0; index < in.size() && index < 32; ++index) text += " " + hex(in[index], 2).substr(2);
  return text;
}

tHostileTask::tHostileTask(const tRequests& requests) {
  for (const tSupervisorRequest& request : requests) {
    tStatus2 status;
    auto* const supervisor = task_.add(request.supervisorClass, request.settingsClass, request.settings, status);
    trace("add " + request.supervisorClass, status);
    if (supervisor != nullptr) members_.push_back({request, supervisor});
  }
  // Some requests may be refused, but configure and control need at least one member to draw.
  require(!members_.empty(), "valid settings are accepted");
}

void tHostileTask::goTo(hosted::tTaskState state) {
  tStatus2 status;
  trace("going to state " + std::to_string(static_cast<int>(state)));
  // Unwinding is for a move down to a state below kConnected; a move up, or to the current state,
  // goes straight to goTo.
  if (state < kConnected && state < task_.state()) task_.unwind(status);
  task_.goTo(state, status);
  const std::string held = std::to_string(hosted::heldReservationCount()) + " reservations held";
  trace("in state " + std::to_string(static_cast<int>(task_.state())) + ", " + held, status);
}

void tHostileTask::configure(void (*edit)(tSupervisorRequest&, tChoices&), tChoices& choices) {
  tMember& member = choices.among(members_);
  tSupervisorRequest request = member.request;
  edit(request, choices);
  tStatus2 status;
  const auto settings = hosted::readSettings(request.settingsClass, request.settings, status);
  // Bytes that no longer parse are dropped here, and the member keeps the request it had. Past
  // this point the edit is kept even if configure reports an error.
  if (!settings) return;
  member.request = request;
  member.supervisor->configure(*settings, status);
  trace("configure with " + request.settingsClass, status);
}

void tHostileTask::control(tChoices& choices) {
  const tMember& member = choices.among(members_);
  // Zero sends one arbitrary code; another value is the starting place in the table. The draws are
  // finished before the first send, so retries use up no input.
  size_t index = choices.byte();
  const u32 anyCode = index == 0 ? choices.integer(sizeof(u32)) : 0;
  const size_t offset = choices.byte();
  tBlocks blocks(choices);
  const auto send = [&](u32 code) {
    tDelegatingControlParameterBlock in(blocks.in.data(), blocks.in.size());
    tDelegatingControlParameterBlock out(blocks.out.data(), blocks.out.size());
    tStatus2 status;
    trace("code " + std::to_string(code) + " to " + member.request.supervisorClass + blocks.describe());
    std::optional<tImpatientUser> user;
    if (std::ranges::count(kCodesThatWait, code) != 0) user.emplace(task_);
    member.supervisor->control(code, blocks.in.empty() ? nullptr : &in, blocks.out.empty() ? nullptr : &out, status);
    trace("answered", status);
    // An error other than kNotSupported counts as taking the code and stops the search.
    return status.getCode() != kNotSupported;
  };
  if (index == 0) return void(send(anyCode));
  // A supervisor knows only a few of the ranges, so the next are tried until it takes a code.
  for (const size_t end = index + std::size(kSupervisorCodes) / 2; index < end; ++index) {
    // The table has 17 entries, so up to eight ranges are tried and the index wraps. An index of
    // 20 starts at entry 3, {400, 2}, and an offset of 5 makes that code 401.
    const tCodes& codes = kSupervisorCodes[index % std::size(kSupervisorCodes)];
    if (send(codes.first + offset % codes.count)) return;
  }
}

void tHostileTask::transfer(u32 count, u32 timeoutMs, u32 bufferSize) {
  std::vector<u8> buffer(bufferSize);
  for (const tMember& member : members_) {
    auto* const input = objectCast<iInputStreamPrimitiveSupervisor>(member.supervisor);
    auto* const output = objectCast<iOutputStreamPrimitiveSupervisor>(member.supervisor);
    if (!input && !output) continue;
    tStatus2 status;
    u32 moved = 0;
    trace("transfer " + std::to_string(count) + " with a buffer of " + std::to_string(bufferSize));
    // A supervisor with both interfaces and an input primitive is read, not written.
    if (input && input->getStreamPrimitive()) {
      moved = input->getStreamPrimitive()->read(count, timeoutMs, buffer.data(), bufferSize, nullptr, status);
    } else if (output && output->getStreamPrimitive()) {
      moved = output->getStreamPrimitive()->write(count, timeoutMs, buffer.data(), bufferSize, status);
    }
    trace("moved " + std::to_string(moved), status);
  }
}

void tHostileTask::interrupt() {
  tStatus2 status;
  task_.interrupt(status);
  trace("interrupt", status);
}

}  // namespace fuzz
