/*
 * Serves the control requests that need more than the controller's own step, and connects a peer's
 * scheduler action to the controller. link finds the action, attach hands it to the source that
 * the link mode picks, and arm and disarm start and stop it. The flag started_ is cleared by
 * attach and set by the start action, and decides whether an acquired count is read from the
 * controller.
 */
#include "supervisors/timing/input_timing_supervisor.h"

namespace nQelVarnel100 {
namespace {

// The link modes, and the sub-modes of the second.
constexpr u32 kEverySampleClock = 1;
constexpr u32 kEverySample = 2;
constexpr u32 kWhenConverted = 0;
constexpr u32 kWhenClocked = 1;

}  // namespace

void tInputTimingControl::link(iSupervisorLookup& peers, tStatus2& status) {
  action_ = findSchedulerAction(peers, parameters_.linkPeerID, status);
}

void tInputTimingControl::attach(tController& controller, tStatus2& status) {
  // Mode 1 passes linkParameter along, while mode 2 with sub-mode 1 uses the same source with 0.
  // Mode 2 with sub-mode 2 gives kBadState; mode 0 attaches nothing and is no error.
  if (parameters_.linkMode == kEverySampleClock) {
    controller.setSource12Action(action_, parameters_.linkParameter, status);
  } else if (parameters_.linkMode == kEverySample && parameters_.linkSubMode == kWhenConverted) {
    controller.setAISource13Action(action_, status);
  } else if (parameters_.linkMode == kEverySample && parameters_.linkSubMode == kWhenClocked) {
    controller.setSource12Action(action_, 0, status);
  } else if (parameters_.linkMode == kEverySample) {
    setTStatus2(status, kBadState, {traits_.source, traits_.badSubMode});
    return;
  }
  started_ = false;
}

void tInputTimingControl::detach(tController& controller, tStatus2& status) {
  // Clears both sources without looking at the parameters, so it does not matter which one attach
  // chose.
  controller.setSource12Action(nullptr, 0, status);
  controller.setAISource13Action(nullptr, status);
}

bool tInputTimingControl::handle(const tControlRequest& request, tController& controller, tSupervisorState state,
                                 tStatus2& status) {
  switch (request.code) {
    case kActionCommit:
      if (parameters_.refuseCommit != 0) setTStatus2(status, kCommitRefused, {traits_.source, traits_.commitRefused});
      // True only says that the code is known; the refusal itself travels in the status.
      return true;
    case kActionArm:
      if (action_ != nullptr && status.isNotFatal()) action_->start();
      return true;
    case kActionStart:
      if (status.isNotFatal()) started_ = true;
      return true;
    case kActionDisarm:
      // Unlike the start at arm, the stop ignores the status, so an earlier error does not leave
      // the action running.
      if (action_ != nullptr) action_->stop();
      return true;
    case kControlGetAcquiredCount:
      // Until the start action the answer is 0, and the controller is not asked.
      serveAcquiredCount(request, status, [&] { return started_ ? controller.readAcquiredCount(status) : 0; });
      return true;
    case kControlWaitForReferenceTrigger:
      serveReferenceTriggerWait(request, status, [&](u32 timeoutMs, u64& count) {
        return controller.waitForAcquisitionStart(timeoutMs, count, status);
      });
      return true;
    case kControlFlushFifo:
      controller.getCompanionEngine().flushFifo(status);
      return true;
    case kControlSetSamplePeriod:
      if (traits_.setsSamplePeriod) setSamplePeriod(request, controller, state, status);
      // Without the trait, the code is treated like an unknown one.
      return traits_.setsSamplePeriod;
    case kControlRearm:
      controller.rearm(status);
      return true;
    default:
      return false;
  }
}

void tInputTimingControl::setSamplePeriod(const tControlRequest& request, tController& controller,
                                          tSupervisorState state, tStatus2& status) const {
  // The verdict is passed on instead of ending the call here, because the request also expects an
  // answer.
  const bool allowed = parameters_.periodUpdateDisabled == 0 && state == tSupervisorState::kStarted;
  servePeriodChange(request, allowed, status, [&](u32 period) { controller.setCountRegister(period, status); });
}

tInputTimingControllerSupervisor::tInputTimingControllerSupervisor()
    : tImplements(tInputTimingTraits{.source = "tInputTimingControllerSupervisor",
                                     .badSubMode = 156,
                                     .commitRefused = 243,
                                     .unknownCode = 367,
                                     .setsSamplePeriod = true}) {}

}  // namespace nQelVarnel100
