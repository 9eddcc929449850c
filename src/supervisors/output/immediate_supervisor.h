#pragma once

#include "primitives/output/immediate_transfer.h"
#include "supervisors/linking/linker_list.h"
#include "supervisors/linking/singular_linker.h"
#include "supervisors/output/dac_supervisor.h"
#include "supervisors/output/output_timing_supervisor.h"
#include "supervisors/reservation/primitive_factory_reserver.h"
#include "supervisors/transfer/software_action_writer.h"

namespace nQelVarnel100 {

/// Runs an on-demand output transfer. Its primitive comes from the factory that the settings name, and writes to the
/// DACs of a linked supervisor; if it is to strobe updates, the timing supervisor is linked too.
class tAOImmedTransferSupervisor final
    : public tImplements<tAOImmedTransferSupervisor,
                         tSupervisor<tAOImmedTransferSettings, iOutputStreamPrimitiveSupervisor>> {
 public:
  tAOImmedTransferSupervisor();

  iOutputStream* getStreamPrimitive() override { return primitive(); }

 private:
  iAOImmedTransferPrimitive* primitive() const { return reserver_.getPrimitive(); }

  void onInitialize(tStatus2& status) override { softwareActions_.find(runtimeFacade(), status); }
  void onConfigure(tStatus2& status) override;
  void onLink(iSupervisorLookup& peers, tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onConnect(tStatus2& status) override { linkers_.attach(status); }
  void onDisconnect(tStatus2& status) override { linkers_.detach(status); }
  void onUnreserve(tStatus2& status) override;
  void onUnlink(tStatus2& status) override { linkers_.unlink(status); }
  void onControl(const tControlRequest& request, tStatus2& status) override;
  /// Not even a stop is replayed.
  void onUnwind(tStatus2&) override {}

  tSingularLinker<iAO_DACSupervisor, iAOImmedTransferPrimitive, &iAO_DACSupervisor::getStreamPrimitive,
                  &iAOImmedTransferPrimitive::setDACPrimitives>
      dacLinker_;
  tSingularLinker<iOutputTimingControllerSupervisor, iAOImmedTransferPrimitive,
                  &iOutputTimingControllerSupervisor::getPrimitive, &iAOImmedTransferPrimitive::setTimingController>
      timingLinker_;
  tLinkerList linkers_;
  tPrimitiveFactoryReserver<iAOImmedTransferPrimitiveFactory, iAOImmedTransferPrimitive> reserver_{
      settings().link.factoryClassName};
  tSoftwareActionWriter softwareActions_;
};

}  // namespace nQelVarnel100
