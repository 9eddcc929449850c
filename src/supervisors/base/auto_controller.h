#pragma once

#include "primitives/primitive.h"
#include "supervisors/base/state_machine.h"

namespace nQelVarnel100 {

/// Runs the step that an action code names; other codes do nothing. A missing primitive is kBadPointer for any code.
void applyAction(u32 code, iTaskSteps* primitive, tStatus2& status);

/// Takes back a commit, arm or start if the supervisor supports the opposite action. Its outcome is dropped.
void undoAction(u32 code, iTaskSteps& primitive, const tSupervisorStateMachine& stateMachine);

/// Applies an action, and takes it back if the status holds an error when the scope ends.
class [[nodiscard]] tAutoController {
 public:
  tAutoController(u32 code, iTaskSteps* primitive, const tSupervisorStateMachine& stateMachine, tStatus2& status);
  tAutoController(const tAutoController&) = delete;
  tAutoController& operator=(const tAutoController&) = delete;
  ~tAutoController();

 private:
  u32 code_;
  iTaskSteps* primitive_;
  const tSupervisorStateMachine& stateMachine_;
  const tStatus2& status_;
  bool done_ = false;
};

}  // namespace nQelVarnel100
