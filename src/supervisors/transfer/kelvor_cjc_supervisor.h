#pragma once

#include "primitives/transfer/kelvor_cjc_transfer.h"
#include "settings/input_transfer_settings.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/reservation/owned_primitive_reserver.h"

namespace nQelVarnel100 {

/// Runs on-demand reads of a Kelvor module's cold junction. It reserves the module's pulse block, and the transfer
/// that reads it is the task's own, from reserve to unreserve.
class tKelvorCJCImmediateTransferSupervisor final
    : public tImplements<tKelvorCJCImmediateTransferSupervisor,
                         tReservingSupervisor<tInputImmediateTransferSettings, tKelvorAdcBankPulseModule,
                                              iInputStreamPrimitiveSupervisor>> {
 public:
  /// The pulse module is the second accessory resource of its device.
  static constexpr u32 kResourceNumber = 1;

  tKelvorCJCImmediateTransferSupervisor();

  void interrupt(tStatus2& status) override;
  iInputStream* getStreamPrimitive() override { return transfer(); }

 private:
  tKelvorCJCImmediateTransferPrimitive* transfer() const { return creator_.getPrimitive(); }

  const iResourceIdentifier& resourceIdentifier() const override { return identifier_; }
  void reserveCompanions(tStatus2& status) override { creator_.reserve(status); }
  void releaseCompanions(tStatus2& status) override { creator_.unreserve(status); }
  void applySettings(tKelvorAdcBankPulseModule&, tStatus2& status) override;

  void onConfigure(tStatus2& status) override;
  void onConnect(tStatus2& status) override;
  void onDisconnect(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  tGeneralIdentifier identifier_;
  tOwnedPrimitiveReserver<tKelvorCJCImmediateTransferPrimitive> creator_;
};

}  // namespace nQelVarnel100
