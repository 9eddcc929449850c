/*
 * Serves on-demand cold-junction reads through a transfer that is held only while reserved.
 * Configuring checks the settings and names the accessory, connecting lends the transfer the
 * reserved pulse module, and disconnecting takes it back. Interrupt, connect and disconnect test
 * the transfer for null, since it exists only within a reservation.
 */
#include "supervisors/transfer/kelvor_cjc_supervisor.h"

#include "supervisors/base/auto_controller.h"
#include "supervisors/identifiers/resource_name.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tKelvorCJCImmediateTransferSupervisor;

constexpr char kSource[] = "tKelvorCJCImmediateTransferSupervisor";

}  // namespace

tSelf::tKelvorCJCImmediateTransferSupervisor()
    : tImplements(tSupervisorTraits{kCommitStartStopUncommit, {kSource, 177}}) {}

void tSelf::interrupt(tStatus2& status) {
  // An abort without a transfer is no error, as nothing can be running then.
  if (status.isNotFatal() && transfer() != nullptr) transfer()->abort();
}

void tSelf::applySettings(tKelvorAdcBankPulseModule&, tStatus2& status) {
  transfer()->setSettings(settings().data, status);
}

void tSelf::onConfigure(tStatus2& status) {
  tReservingSupervisor::onConfigure(status);
  settings().checkContainers(status);
  nameResource(identifier_, settings().link.identifier.getGUID(), tResourceName::kPXIe_VX_Accessory, kResourceNumber,
               status);
}

void tSelf::onConnect(tStatus2& status) {
  if (transfer() == nullptr) {
    setTStatus2(status, kBadPointer, {kSource, __LINE__});
    return;
  }
  // Lent, not given: onDisconnect sets it back to null.
  transfer()->setModule(primitive());
}

void tSelf::onDisconnect(tStatus2&) {
  if (transfer() != nullptr) transfer()->setModule(nullptr);
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  applyAction(request.code, transfer(), status);
  refuseUnlessSupported(request, status);
}

}  // namespace nQelVarnel100
