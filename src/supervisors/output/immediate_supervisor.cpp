#include "supervisors/output/immediate_supervisor.h"

#include "frame/rollback.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tAOImmedTransferSupervisor;

constexpr char kSource[] = "tAOImmedTransferSupervisor";

}  // namespace

tSelf::tAOImmedTransferSupervisor() : tImplements(tSupervisorTraits{kSupportsStop, {kSource, 297}}) {}

void tSelf::onConfigure(tStatus2& status) {
  if (primitive() != nullptr) primitive()->setTransferSettings(settings().data, status);
  if (settings().link.factoryClassName.hasFailed()) setStatusCode(status, kMemoryFull);
  if (status.isFatal()) return;
  dacLinker_.setPeerID(settings().link.dacSupervisorID);
  timingLinker_.setPeerID(settings().link.timingSupervisorID);
}

void tSelf::onLink(iSupervisorLookup& peers, tStatus2& status) {
  linkers_.clear();
  linkers_.append(dacLinker_, status);
  if (updatesAreEnabled(settings().data)) linkers_.append(timingLinker_, status);
  linkers_.link(peers, status);
}

void tSelf::onReserve(tStatus2& status) {
  if (settings().link.softwareActionOff == 0) softwareActions_.join(status);
  reserver_.reserve(status);
  if (status.isNotFatal()) primitive()->setTransferSettings(settings().data, status);
  if (status.isFatal()) return runDiscarded([&](tStatus2& step) { onUnreserve(step); });

  dacLinker_.setOwnPrimitive(primitive());
  if (updatesAreEnabled(settings().data)) timingLinker_.setOwnPrimitive(primitive());
}

void tSelf::onUnreserve(tStatus2& status) {
  // Both, as the updates may have been switched off since the reserve.
  dacLinker_.setOwnPrimitive(nullptr);
  timingLinker_.setOwnPrimitive(nullptr);
  reserver_.unreserve(status);
  softwareActions_.leave(status);
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  if (request.code != kActionStop) return refuse(status);
  if (settings().link.softwareActionOff == 0) softwareActions_.postIsDone({kSource, 282}, status);
}

}  // namespace nQelVarnel100
