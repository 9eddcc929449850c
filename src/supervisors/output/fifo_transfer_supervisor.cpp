#include "supervisors/output/fifo_transfer_supervisor.h"

#include "supervisors/base/auto_controller.h"

namespace nQelVarnel100 {

using tSelf = tOutputFIFOTransferSupervisor;

tSelf::tOutputFIFOTransferSupervisor()
    : tImplements(tSupervisorTraits{kSupportsCommit | kSupportsStart | kSupportsUncommit,
                                    {"tOutputFIFOTransferSupervisor", 208}}) {}

void tSelf::onConfigure(tStatus2&) {
  if (primitive() != nullptr) primitive()->setSettings(settings().data);
  linker_.setPeerID(settings().link.timingControllerRuntimeId);
}

void tSelf::onReserve(tStatus2& status) {
  reserver_.reserve(status);
  if (primitive() != nullptr) primitive()->setSettings(settings().data);
  linker_.setOwnPrimitive(primitive());
}

void tSelf::onUnreserve(tStatus2& status) {
  linker_.setOwnPrimitive(nullptr);
  reserver_.unreserve(status);
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  const tAutoController action(request.code, primitive(), stateMachine(), status);
  refuseUnlessSupported(request, status);
}

void tSelf::interrupt(tStatus2& status) {
  if (status.isNotFatal() && primitive() != nullptr) primitive()->abort();
}

}  // namespace nQelVarnel100
