#include "supervisors/timing/timing_engine_supervisor.h"

#include "frame/device_codes.h"
#include "supervisors/linking/scheduler_action_linker.h"

namespace nQelVarnel100 {
namespace {

/// The link mode in which the action wants to hear of every converted sample.
constexpr u32 kEverySample = 2;

}  // namespace

void tTimingEngineControl::renewIdentifier(tStatus2& status) {
  if (parameters_.identifier.hasFailed()) setStatusCode(status, kMemoryFull);
  if (status.isFatal()) return;
  identifier_ = parameters_.identifier;
  engineNumber_.setIndex(identifier_.getNumber());
  identifier_.setNumber(0);
  identifier_.setNextIdentifier(&engineNumber_, status);
}

void tTimingEngineControl::link(iSupervisorLookup& peers, tStatus2& status) {
  action_ = findSchedulerAction(peers, parameters_.linkPeerID, status);
}

void tTimingEngineControl::attach(tBaseVibrexTimingEnginePrimitive& engine, tStatus2& status) {
  if (parameters_.linkMode == kEverySample) engine.getInterruptController().setAISource13Action(action_, status);
  started_ = false;
}

bool tTimingEngineControl::handle(const tControlRequest& request, tBaseVibrexTimingEnginePrimitive* engine,
                                  tStatus2& status) {
  switch (request.code) {
    case kActionCommit:
      if (parameters_.refuseCommit != 0) setTStatus2(status, kCommitRefused, {kSource, 255});
      return true;
    case kActionStart:
      if (action_ != nullptr) action_->start();
      if (status.isNotFatal()) started_ = true;
      return true;
    case kActionStop:
      if (action_ != nullptr) action_->stop();
      return true;
    default:
      return status.isNotFatal() && handleEngineCode(request, *engine, status);
  }
}

bool tTimingEngineControl::handleEngineCode(const tControlRequest& request, tBaseVibrexTimingEnginePrimitive& engine,
                                            tStatus2& status) const {
  switch (request.code) {
    case kControlGetEngineIndex:
      // A full block stays the warning that it is.
      if (request.needsOut(status)) request.out->writeU16(engine.getEngineIndex(), status.word());
      return true;
    case kControlGetAcquiredCount:
      serveAcquiredCount(request, status, [&] { return started_ ? engine.getSamplePosition(status) : 0; });
      return true;
    case kControlWaitForReferenceTrigger:
      serveReferenceTriggerWait(request, status, [&](u32 timeoutMs, u64& position) {
        return engine.waitForReferenceTrigger(timeoutMs, position, status);
      });
      return true;
    case kControlFlushFifo:
      if (iFIFOAdapter* const fifo = engine.getFifoAdapter(status)) {
        fifo->flushFifo(status);
      } else {
        setTStatus2(status, kBadState, {kSource, 319});
      }
      return true;
    default:
      return false;
  }
}

}  // namespace nQelVarnel100
