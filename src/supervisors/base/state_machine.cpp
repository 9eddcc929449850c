#include "supervisors/base/state_machine.h"

#include <algorithm>

namespace nQelVarnel100 {
namespace {

using enum tSupervisorState;

constexpr u32 flagOf(u32 code) {
  switch (code) {
    case kActionCommit:
      return kSupportsCommit;
    case kActionArm:
      return kSupportsArm;
    case kActionStart:
      return kSupportsStart;
    case kActionStop:
      return kSupportsStop;
    case kActionDisarm:
      return kSupportsDisarm;
    case kActionUncommit:
      return kSupportsUncommit;
    default:
      return kNoActions;
  }
}

struct tTransition {
  u32 code;
  tSupervisorState state;
};

constexpr tTransition kForward[] = {
    {kOperationInitialize, kInitialized},
    {kOperationLink, kLinked},
    {kOperationReserve, kReserved},
    {kOperationConnect, kConnected},
    {kActionCommit, kCommitted},
    {kActionArm, kArmed},
    {kActionStart, kStarted},
};

/// Each undo action with the lowest state that calls for it.
constexpr tTransition kUndo[] = {{kActionStop, kStarted}, {kActionDisarm, kArmed}, {kActionUncommit, kCommitted}};

}  // namespace

bool tSupervisorStateMachine::isActionSupported(u32 code) const { return (supported_ & flagOf(code)) != 0; }

void tSupervisorStateMachine::setSupportedActions(u32 mask, tStatus2& status) {
  if (status.isNotFatal()) supported_ = mask;
}

void tSupervisorStateMachine::setStartSupported(bool supported, tStatus2& status) {
  setSupportedActions(supported ? supported_ | kSupportsStart : supported_ & ~kSupportsStart, status);
}

void tSupervisorStateMachine::endOperation(u32 code, const tStatus2& status) {
  for (const tTransition& step : kForward) {
    if (step.code == code && status.isNotFatal()) state_ = step.state;
  }
  const tTransition backward[] = {
      {kActionStop, stateAfterStop()},
      {kActionDisarm, stateAfterDisarm()},
      {kActionUncommit, kConnected},
      {kOperationDisconnect, kReserved},
      {kOperationUnreserve, kLinked},
      {kOperationUnlink, kInitialized},
      {kOperationUnwind, std::min(state_, kConnected)},
  };
  for (const tTransition& step : backward) {
    if (step.code == code) state_ = step.state;
  }
}

void tSupervisorStateMachine::replayUndoActions(iPrimitiveSupervisor& supervisor, tStatus2& status) const {
  if (status.isFatal()) return;
  const tSupervisorState reached = state_;  // each step below lowers `state_`
  for (const tTransition& undo : kUndo) {
    if (reached < undo.state || !isActionSupported(undo.code)) continue;
    runMerged(status, [&](tStatus2& step) { supervisor.control(undo.code, nullptr, nullptr, step); });
  }
}

// The way down skips the states that the supervisor has no action for.
tSupervisorState tSupervisorStateMachine::stateAfterStop() const {
  return (supported_ & (kSupportsArm | kSupportsDisarm)) != 0 ? kArmed : stateAfterDisarm();
}

tSupervisorState tSupervisorStateMachine::stateAfterDisarm() const {
  return (supported_ & (kSupportsCommit | kSupportsUncommit)) != 0 ? kCommitted : kConnected;
}

}  // namespace nQelVarnel100
