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

struct tUndo {
  u32 code;
  u32 undone;              // the action that it takes back
  tSupervisorState state;  // the lowest that calls for it
};

constexpr tUndo kUndo[] = {
    {kActionStop, kActionStart, kStarted},
    {kActionDisarm, kActionArm, kArmed},
    {kActionUncommit, kActionCommit, kCommitted},
};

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
  for (const tUndo& undo : kUndo) {
    if (code == undo.undone && status.isNotFatal()) inForce_ |= flagOf(undo.undone);
    if (code == undo.code) inForce_ &= ~flagOf(undo.undone);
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

void tSupervisorStateMachine::endControl(u32 code, const tStatus2& status) {
  if (flagOf(code) != kNoActions) endOperation(code, status);
}

void tSupervisorStateMachine::replayUndoActions(iPrimitiveSupervisor& supervisor, tStatus2& status) const {
  if (status.isFatal()) return;
  const tSupervisorState reached = state_;  // each step below lowers `state_`
  for (const tUndo& undo : kUndo) {
    const bool isDue = reached >= undo.state || (inForce_ & flagOf(undo.undone)) != 0;
    if (!isDue || !isActionSupported(undo.code)) continue;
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
