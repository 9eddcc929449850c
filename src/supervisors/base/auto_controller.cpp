#include "supervisors/base/auto_controller.h"

#include "frame/rollback.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tAutoController";

struct tActionPair {
  u32 forwardCode;
  void (iTaskSteps::*forward)(tStatus2&);
  u32 backwardCode;
  void (iTaskSteps::*backward)(tStatus2&);
};

constexpr tActionPair kActions[] = {
    {kActionCommit, &iTaskSteps::commit, kActionUncommit, &iTaskSteps::uncommit},
    {kActionArm, &iTaskSteps::arm, kActionDisarm, &iTaskSteps::disarm},
    {kActionStart, &iTaskSteps::start, kActionStop, &iTaskSteps::stop},
};

}  // namespace

void applyAction(u32 code, iTaskSteps* primitive, tStatus2& status) {
  if (status.isFatal()) return;
  if (!primitive) {
    setTStatus2(status, kBadPointer, {kSource, 30});
    return;
  }
  for (const tActionPair& pair : kActions) {
    if (code == pair.forwardCode) (primitive->*pair.forward)(status);
    if (code == pair.backwardCode) runMerged(status, [&](tStatus2& step) { (primitive->*pair.backward)(step); });
  }
}

void undoAction(u32 code, iTaskSteps& primitive, const tSupervisorStateMachine& stateMachine) {
  for (const tActionPair& pair : kActions) {
    if (code != pair.forwardCode || !stateMachine.isActionSupported(pair.backwardCode)) continue;
    runDiscarded([&](tStatus2& step) { (primitive.*pair.backward)(step); });
  }
}

tAutoController::tAutoController(u32 code, iTaskSteps* primitive, const tSupervisorStateMachine& stateMachine,
                                 tStatus2& status)
    : code_(code), primitive_(primitive), stateMachine_(stateMachine), status_(status) {
  applyAction(code, primitive, status);
  done_ = status.isNotFatal();
}

tAutoController::~tAutoController() {
  if (done_ && status_.isFatal()) undoAction(code_, *primitive_, stateMachine_);
}

}  // namespace nQelVarnel100
