/*
 * Reserves a timing engine and the calibration input together, and sends settings and control
 * requests to the latter. Initialization aims the reservers and fills their list, configuration
 * fills in the engine's identifier, and reservation takes both before it writes the settings. The
 * reservers read the identifiers only while reserving, so configuration has to come before that.
 */
#include "supervisors/timing/falun_cal_input_supervisor.h"

#include "supervisors/base/auto_controller.h"

namespace nQelVarnel100 {

using tSelf = tFalunCalAITimingEngineSupervisor;

void tSelf::onInitialize(tStatus2& status) {
  engineIdentifier_.setNextIdentifier(&engineNumber_, status);
  engineReserver_.aim(engineIdentifier_, runtimeFacade());
  timingReserver_.aim(settings().identifiers.calibrationEngine, runtimeFacade());
  reservers_.checkContainers(status);
  // Without this, a second initialization would append the same two reservers again.
  reservers_.clear();
  // The engine goes first, so it is given back only after the input that borrows its FIFO.
  reservers_.append(engineReserver_, status);
  reservers_.append(timingReserver_, status);
}

void tSelf::onConfigure(tStatus2& status) {
  applySettings(status);
  engineIdentifier_ = settings().identifiers.timingEngines;
  engineIdentifier_.setNumber(0);
}

void tSelf::onReserve(tStatus2& status) {
  reservers_.reserve(status);
  if (status.isFatal()) return;
  applySettings(status);
  // Both are reserved by now, so a failure to apply the settings has to give them back.
  if (status.isFatal()) onUnreserve(status);
}

void tSelf::onUnreserve(tStatus2& status) {
  // tPoolReserver::unreserve does nothing under a fatal status, so the step gets its own.
  runMerged(status, [&](tStatus2& step) { reservers_.unreserve(step); });
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  static constexpr tControlCode<tSelf> kCodes[] = {
      {kControlSetCalChannelConfiguration, &tSelf::setChannelConfiguration},
      {kControlSetCalTimingEngineMode, &tSelf::setTimingEngineMode},
  };
  applyAction(request.code, getTimingEnginePrimitive(), status);
  dispatchControl(*this, kCodes, request, status);
}

void tSelf::applySettings(tStatus2& status) {
  // Does nothing before a reservation; onReserve calls this again, so settings configured earlier
  // still arrive.
  if (auto* engine = getTimingEnginePrimitive()) engine->setTimingSettings(settings().data, status);
}

void tSelf::setChannelConfiguration(const tControlRequest& request, tStatus2& status) {
  i32 configuration = 0;
  if (request.read(status, configuration)) getTimingEnginePrimitive()->applyChannelConfiguration(configuration, status);
}

void tSelf::setTimingEngineMode(const tControlRequest& request, tStatus2& status) {
  i32 mode = 0;
  if (request.read(status, mode)) getTimingEnginePrimitive()->applyTimingEngineMode(mode, status);
}

}  // namespace nQelVarnel100
