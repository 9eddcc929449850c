#include "supervisors/transfer/input_immediate_supervisor.h"

#include "frame/rollback.h"

namespace nQelVarnel100 {
namespace {

using tBase = tBaseInputImmediateTransferSupervisor;

constexpr char kSource[] = "tBaseInputImmediateTransferSupervisor";

}  // namespace

tBase::tBaseInputImmediateTransferSupervisor()
    : tImplements(tSupervisorTraits{kCommitStartStopUncommit, {kSource, 248}}) {}

void tBase::onConfigure(tStatus2& status) {
  if (getPrimitive() != nullptr) getPrimitive()->setSettings(settings().data, status);
  settings().checkContainers(status);
  linker_.setPeerID(settings().link.linkedSupervisorID);
}

void tBase::onReserve(tStatus2& status) {
  createPrimitive(status);
  if (getPrimitive() != nullptr) getPrimitive()->setSettings(settings().data, status);
  linker_.setOwnPrimitive(getPrimitive());
  if (settings().link.softwareActionOff == 0) softwareActions_.join(status);
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { onUnreserve(step); });
}

void tBase::onUnreserve(tStatus2& status) {
  linker_.setOwnPrimitive(nullptr);
  runMerged(status, [&](tStatus2& step) { destroyPrimitive(step); });
  softwareActions_.leave(status);
}

void tBase::onControl(const tControlRequest& request, tStatus2& status) {
  applyAction(request.code, getPrimitive(), status);
  if (request.code == kActionStop) {
    if (settings().link.softwareActionOff == 0) softwareActions_.postIsDone({kSource, 236}, status);
  } else {
    refuseUnlessSupported(request, status);
  }
}

void tBase::interrupt(tStatus2& status) {
  if (getPrimitive() != nullptr) getPrimitive()->abort(status);
}

}  // namespace nQelVarnel100
