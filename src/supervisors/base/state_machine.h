#pragma once

#include <qel/resources/supervisor.h>

#include "frame/status.h"

namespace nQelVarnel100 {

// The codes of the operations that are not actions. An action goes by its control code.
inline constexpr u32 kOperationInitialize = 4096;
inline constexpr u32 kOperationLink = 4097;
inline constexpr u32 kOperationReserve = 4098;
inline constexpr u32 kOperationConnect = 4099;
inline constexpr u32 kOperationDisconnect = 4102;
inline constexpr u32 kOperationUnreserve = 4103;
inline constexpr u32 kOperationUnlink = 4104;
inline constexpr u32 kOperationUnwind = 4105;

enum class tSupervisorState : i32 {
  kConstructed = 0,
  kInitialized = 10,
  kLinked = 20,
  kReserved = 30,
  kConnected = 40,
  kCommitted = 50,
  kArmed = 60,
  kStarted = 70,
};

// The actions that a supervisor supports, as a mask.
inline constexpr u32 kSupportsCommit = 1 << 0;
inline constexpr u32 kSupportsArm = 1 << 1;
inline constexpr u32 kSupportsStart = 1 << 2;
inline constexpr u32 kSupportsStop = 1 << 3;
inline constexpr u32 kSupportsDisarm = 1 << 4;
inline constexpr u32 kSupportsUncommit = 1 << 5;

inline constexpr u32 kNoActions = 0;
inline constexpr u32 kCommitArmDisarm = kSupportsCommit | kSupportsArm | kSupportsDisarm;
inline constexpr u32 kCommitStartStopUncommit = kSupportsCommit | kSupportsStart | kSupportsStop | kSupportsUncommit;
inline constexpr u32 kAllActions = kCommitArmDisarm | kCommitStartStopUncommit;

/// Records how far a task has taken its supervisor. It refuses nothing: the order is the framework's business.
class tSupervisorStateMachine {
 public:
  tSupervisorState getState() const { return state_; }

  /// False for every code that is not an action.
  bool isActionSupported(u32 code) const;

  // Neither changes anything under an error.
  void setSupportedActions(u32 mask, tStatus2& status);
  void setStartSupported(bool supported, tStatus2& status);

  /// Runs an operation unless the status holds an error, and records its outcome.
  template <class tBody>
  void bracket(u32 code, tStatus2& status, tBody&& body) {
    if (status.isFatal()) return;
    body();
    endOperation(code, status);
  }

  /// The same for a control call. Its code is the caller's choice, so one that is an operation's records nothing.
  template <class tBody>
  void bracketControl(u32 code, tStatus2& status, tBody&& body) {
    if (status.isFatal()) return;
    body();
    endControl(code, status);
  }

  /// A forward step counts only when it succeeded. A backward step always does, so that teardown moves on.
  void endOperation(u32 code, const tStatus2& status);

  /// Sends the supervisor the supported ones of stop, disarm and uncommit that its state calls for, or whose action is
  /// still in force: a control code out of order lowers the state, but leaves the hardware running.
  void replayUndoActions(iPrimitiveSupervisor& supervisor, tStatus2& status) const;

 private:
  void endControl(u32 code, const tStatus2& status);
  tSupervisorState stateAfterStop() const;
  tSupervisorState stateAfterDisarm() const;

  tSupervisorState state_ = tSupervisorState::kConstructed;
  u32 supported_ = kNoActions;
  u32 inForce_ = kNoActions;
};

}  // namespace nQelVarnel100
