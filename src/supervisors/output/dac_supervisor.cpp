#include "supervisors/output/dac_supervisor.h"

#include "frame/rollback.h"
#include "supervisors/base/auto_controller.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tAO_DACSupervisor";

}  // namespace

tAO_DACSupervisor::tAO_DACSupervisor() : tImplements(tSupervisorTraits{kCommitStartStopUncommit, {kSource, 270}}) {}

void tAO_DACSupervisor::checkSettings(const tAORefactorDACSettings& offered, tStatus2& status) {
  const bool countIsFixed = reserved_ || getState() >= tSupervisorState::kReserved;
  if (countIsFixed && offered.channels.size() != reservers_.size()) setTStatus2(status, kBadState, {kSource, __LINE__});
}

void tAO_DACSupervisor::onConfigure(tStatus2& status) {
  settings().checkContainers(status);
  if (status.isFatal() || !fitsInCount32(settings().channels.size(), status)) return;
  if (reserved_) return applySettings(status);

  allReservers_.clear();
  reservers_.resize(settings().channels.size());
  reportFailure(reservers_, status, {kSource, 89});
  for (auto& reserver : reservers_) allReservers_.append(reserver, status);
}

void tAO_DACSupervisor::applySettings(tStatus2& status) {
  for (u32 index = 0; index < dacs_.size(); ++index) {
    const tDACChannelRecord* const record = settings().getChannelRecord(index, status);
    if (record != nullptr) dacs_[index]->setSettings(record->settings, status);
  }
}

void tAO_DACSupervisor::onReserve(tStatus2& status) {
  // The last configure may have failed half-way.
  settings().checkContainers(status);
  reportFailure(reservers_, status, {kSource, 89});
  if (!fitsInCount32(reservers_.size(), status)) return;
  tDACPrimitives dacs;
  dacs.reserve(reservers_.size(), status, {kSource, __LINE__});
  if (status.isFatal()) return;

  for (size_t index = 0; index < reservers_.size(); ++index) {
    reservers_[index].aim(settings().channels[index].identifier, runtimeFacade());
  }
  allReservers_.reserve(status);
  if (status.isFatal()) return;

  for (const auto& reserver : reservers_) dacs.append(reserver.getPrimitive());
  dacs_.swap(dacs);
  reserved_ = true;
  applySettings(status);
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { onUnreserve(step); });
}

void tAO_DACSupervisor::onUnreserve(tStatus2& status) {
  reserved_ = false;
  tDACPrimitives().swap(dacs_);
  allReservers_.unreserve(status);
}

void tAO_DACSupervisor::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  // Without a DAC not even a backward action moves the state.
  if (dacs_.empty()) setTStatus2(status, kBadPointer, {kSource, 243});
  tSupervisor::control(code, in, out, status);
}

void tAO_DACSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  if (!fitsInCount32(dacs_.size(), status)) return;
  if (request.code == kControlDACSwitchOn || request.code == kControlDACSwitchOff) {
    dacs_.front()->setSwitch(request.code == kControlDACSwitchOn, status);
  } else if (isActionSupported(request.code)) {
    applyActionToAll(request.code, status);
  } else {
    refuse(status);
  }
}

void tAO_DACSupervisor::applyActionToAll(u32 code, tStatus2& status) {
  if (code == kActionUncommit) {
    for (iDACPrimitive* dac : dacs_) runMerged(status, [&](tStatus2& step) { dac->uncommit(step); });
    return;
  }
  forwardWithRollback(
      dacs_, [&](iDACPrimitive* dac, tStatus2& step) { applyAction(code, dac, step); },
      [&](iDACPrimitive* dac, tStatus2&) { undoAction(code, *dac, stateMachine()); }, status);
}

void tAO_DACSupervisor::interrupt(tStatus2& status) {
  if (status.isFatal()) return;
  for (iDACPrimitive* dac : dacs_) dac->interrupt(status);
}

}  // namespace nQelVarnel100
