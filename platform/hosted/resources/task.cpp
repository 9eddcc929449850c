/*
 * Creates or adopts the supervisors of a task and drives them through the ordered states from
 * kInitialized to kStarted. goTo moves one state at a time: stepUp enters the next state
 * supervisor by supervisor and takes a failed step back, while leave brings them down in reverse.
 * Failures on the way down, in unwind and in interrupt are gathered in a separate status for each
 * supervisor and merged into the caller's, so that one failure does not keep the others from being
 * called.
 */
#include "platform/hosted/resources/task.h"
#include "platform/hosted/status/report.h"

#include <qel/broker/class.h>
#include <qel/resources/supported_actions.h>

#include <algorithm>

template struct nQelLisk100::tClassWord<nQelRokkel100::iSupportedActions>;

namespace hosted {
namespace {

using namespace nQelRokkel100;
using enum tTaskState;

template <class T>
tInstance<T> create(std::string_view className, tStatus2& status) {
  return tInstance<T>(hosted::newInstanceAs<T>(tClass::forName(className, status.word()), status.word()));
}

// The states are consecutive integers, so kReserved (2) with distance 1 gives kConnected (3). The
// range is not checked; goTo keeps within it by stepping only towards its target.
tTaskState neighbour(tTaskState state, int distance) { return tTaskState{static_cast<int>(state) + distance}; }

void sendAction(iPrimitiveSupervisor& supervisor, u32 action, tStatus2& status) {
  const auto* supported = objectCast<iSupportedActions>(&supervisor);
  // A supervisor without iSupportedActions is sent every action. One that has it is asked first,
  // and an action it does not support is passed over without an error.
  if (!supported || supported->isActionSupported(action)) supervisor.control(action, nullptr, nullptr, status);
}

void leaveOne(tTaskState state, iPrimitiveSupervisor& supervisor, tStatus2& status) {
  switch (state) {
    case kInitialized:
      return;
    case kLinked:
      return supervisor.unlink(status);
    case kReserved:
      return supervisor.unreserve(status);
    case kConnected:
      return supervisor.disconnect(status);
    case kCommitted:
      return sendAction(supervisor, kActionUncommit, status);
    case kArmed:
      return sendAction(supervisor, kActionDisarm, status);
    case kStarted:
      return sendAction(supervisor, kActionStop, status);
  }
}

}  // namespace

tInstance<iPrimitiveSettings> readSettings(std::string_view className, std::span<const u8> bytes, tStatus2& status) {
  auto settings = create<iPrimitiveSettings>(className, status);
  tObjectReader reader(bytes);
  // The object may exist while the status already holds an error or gets one from the read; the
  // test below drops it in either case.
  if (settings) settings->readExternal(reader, status.word());
  if (status.isFatal()) return nullptr;
  return settings;
}

tTask::~tTask() {
  tStatus2 ignored;
  // The states are undone while all supervisors still exist, since one may refer to another; only
  // then are the members removed, last added first.
  goTo(kInitialized, ignored);
  while (!members_.empty()) members_.pop_back();
}

iPrimitiveSupervisor* tTask::add(std::string_view className, const tSettings& settings, tStatus2& status) {
  auto supervisor = create<tSupervisor>(className, status);
  if (supervisor) add(*supervisor, settings, status);
  if (status.isFatal()) return nullptr;
  // The call above has just appended this supervisor, so back() is its entry. Until this line the
  // local instance owns it, so a failed initialization leaves no member behind.
  members_.back().owned = std::move(supervisor);
  return members_.back().supervisor;
}

iPrimitiveSupervisor* tTask::add(std::string_view className, std::string_view settingsClassName,
                                 std::span<const u8> settings, tStatus2& status) {
  const auto object = readSettings(settingsClassName, settings, status);
  return object ? add(className, *object, status) : nullptr;
}

void tTask::add(tSupervisor& supervisor, const tSettings& settings, tStatus2& status) {
  if (state_ != kInitialized) hosted::report(status, kBadState);
  if (status.isFatal()) return;
  const u32 id = settings.getRuntimePrimitiveID(status);
  supervisor.initialize(settings, this, status);
  // Only a supervisor that initialized without an error joins the members, so later steps and
  // lookups never meet a half-initialized one from here.
  if (status.isNotFatal()) addPeer(id, supervisor);
}

void tTask::addPeer(u32 runtimePrimitiveID, tSupervisor& supervisor) {
  members_.push_back({runtimePrimitiveID, &supervisor, nullptr});
}

void tTask::addRoutes(nQelWendel210::iRoutableResource& routable, std::vector<nQelWendel210::tRoute> routes) {
  routings_.push_back({&routable, std::move(routes)});
}

void tTask::goTo(tTaskState target, tStatus2& status) {
  while (state_ < target && status.isNotFatal()) stepUp(status);
  while (state_ > target) {
    leave(state_, members_.size(), status);
    state_ = neighbour(state_, -1);
  }
}

void tTask::unwind(tStatus2& status) {
  for (size_t i = members_.size(); i-- > 0;) {
    // A fresh status for each supervisor, because an error from one would otherwise be seen by the
    // next as its own starting status. The merge keeps the first error and lets it replace an
    // earlier warning.
    tStatus2 step;
    members_[i].supervisor->unwind(step);
    hosted::mergeInto(status, step);
  }
  // A started task drops to kConnected, while one that is only linked stays linked.
  state_ = std::min(state(), kConnected);
}

void tTask::interrupt(tStatus2& status) {
  for (const tMember& member : members_) {
    tStatus2 step;
    member.supervisor->interrupt(step);
    hosted::mergeInto(status, step);
  }
}

tObject* tTask::getInterface(tClassID id, tStatus2& status) {
  // The software action stream is the only object offered here; any other class gives null without
  // an error.
  return status.isNotFatal() && softwareActions_.___MallowDynamicCast(id) ? &softwareActions_ : nullptr;
}

iPrimitiveSupervisor* tTask::lookupSupervisor(u32 runtimePrimitiveID, tStatus2& status) {
  if (status.isFatal() || runtimePrimitiveID == kNoRuntimePrimitiveID) return nullptr;
  // If two members share an identifier, the one added first is found.
  const auto found = std::ranges::find(members_, runtimePrimitiveID, &tMember::id);
  return found == members_.end() ? nullptr : found->supervisor;
}

void tTask::stepUp(tStatus2& status) {
  const tTaskState next = neighbour(state_, 1);
  if (next == kCommitted) {
    // Routing comes before any supervisor commits. A failure here returns with state_ still at
    // kConnected, and there is no commit to take back.
    for (const tRouting& routing : routings_) {
      routing.routable->routeList(routing.routes, status);
      routing.routable->readRegister(status);
      if (status.isFatal()) return;
    }
  }
  // Cleared before the supervisors start, so that an error recorded while they are starting is
  // kept.
  if (next == kStarted) error_ = kSuccess;

  for (size_t i = 0; i < members_.size(); ++i) {
    enter(next, *members_[i].supervisor, status);
    if (status.isNotFatal()) continue;
    // A supervisor undoes its own failed action, but may keep what it got before a failure in the earlier steps.
    tStatus2 ignored;
    // With three supervisors and a failure at index 1, a reserve is taken back from 1 and then 0,
    // but a commit only from 0. The separate status keeps the original failure as the one the
    // caller sees.
    leave(next, next < kCommitted ? i + 1 : i, ignored);
    return;
  }
  state_ = next;
}

void tTask::enter(tTaskState state, tSupervisor& supervisor, tStatus2& status) {
  switch (state) {
    case kInitialized:
      return;
    case kLinked:
      return supervisor.link(*this, status);
    case kReserved:
      return supervisor.reserve(status);
    case kConnected:
      return supervisor.connect(status);
    case kCommitted:
      return sendAction(supervisor, kActionCommit, status);
    case kArmed:
      return sendAction(supervisor, kActionArm, status);
    case kStarted:
      return sendAction(supervisor, kActionStart, status);
  }
}

void tTask::leave(tTaskState state, size_t count, tStatus2& status) {
  while (count-- > 0) {
    tStatus2 step;
    leaveOne(state, *members_[count].supervisor, step);
    hosted::mergeInto(status, step);
  }
}

}  // namespace hosted
