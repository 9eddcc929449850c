#include "supervisors/output/output_timing_supervisor.h"

#include "supervisors/base/auto_controller.h"
#include "supervisors/linking/scheduler_action_linker.h"
#include "supervisors/timing/timing_codes.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tOutputTimingControllerSupervisor;

constexpr char kSource[] = "tOutputTimingControllerSupervisor";

}  // namespace

tSelf::tOutputTimingControllerSupervisor() : tImplements(tSupervisorTraits{kAllActions, {kSource, 335}}) {}

void tSelf::applySettings(tKRX9OutputTimingControllerPrimitive& controller, tStatus2& status) {
  reportFailure(settings().data.words, status, {kSource, __LINE__});
  controller.setTimingSettings(settings().data, status);
}

void tSelf::onLink(iSupervisorLookup& peers, tStatus2& status) {
  linkedID_ = settings().link.linkedRuntimePrimitiveId;
  action_ = findSchedulerAction(peers, linkedID_, status);
}

void tSelf::onReserve(tStatus2& status) {
  tReservingSupervisor::onReserve(status);
  if (primitive() != nullptr) primitive()->setSchedulerAction(action_, status);
  started_ = false;
}

void tSelf::onUnreserve(tStatus2& status) {
  if (primitive() != nullptr) primitive()->setSchedulerAction(nullptr, status);
  tReservingSupervisor::onUnreserve(status);
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  const tAutoController action(request.code, primitive(), stateMachine(), status);
  if (primitive() == nullptr) return;
  switch (request.code) {
    case kActionCommit:
      return checkCommit(status);
    case kActionArm:
      if (action_ != nullptr && status.isNotFatal()) action_->start();
      return;
    case kActionStart:
      if (status.isNotFatal()) started_ = true;
      return;
    case kActionDisarm:
      if (action_ != nullptr) action_->stop();
      return;
    case kControlSetUpdatePeriod:
      return setUpdatePeriod(request, status);
    case kControlGetGeneratedCountAndStatus:
    case kControlGetGeneratedCount:
      return reportCount(request, status);
    case kControlPrimeFIFO:
      return primitive()->getFIFO().prime(status);
    default:
      return refuseUnlessSupported(request, status);
  }
}

void tSelf::checkCommit(tStatus2& status) const {
  if (settings().link.refuseCommit != 0) setTStatus2(status, kCommitRefused, {kSource, 220});
  if (settings().link.linkedRuntimePrimitiveId != linkedID_)
    setTStatus2(status, kLinkChangedBeforeCommit, {kSource, 229});
}

void tSelf::setUpdatePeriod(const tControlRequest& request, tStatus2& status) {
  const bool allowed = settings().link.periodUpdateDisabled == 0 && getState() == tSupervisorState::kStarted;
  servePeriodChange(request, allowed, status, [&](u32 period) { primitive()->setUpdateDivisor(period, status); });
}

void tSelf::reportCount(const tControlRequest& request, tStatus2& status) {
  if (!request.needsOut(status)) return;
  request.write(status, started_ ? primitive()->getGeneratedCount(status) : u64{0});
  if (request.code == kControlGetGeneratedCountAndStatus) request.write(status, static_cast<u32>(status.getCode()));
}

}  // namespace nQelVarnel100
