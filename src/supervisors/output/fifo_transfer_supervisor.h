#pragma once

#include "primitives/output/fifo_transfer.h"
#include "supervisors/linking/singular_linker.h"
#include "supervisors/output/output_timing_supervisor.h"
#include "supervisors/reservation/owned_primitive_reserver.h"

namespace nQelVarnel100 {

/// Runs a transfer into the output FIFO. Its primitive is the task's own, from reserve to unreserve, and gets the FIFO
/// from the linked output timing supervisor.
class tOutputFIFOTransferSupervisor final
    : public tImplements<tOutputFIFOTransferSupervisor,
                         tSupervisor<tOutputFIFOTransferSettings, iOutputStreamPrimitiveSupervisor>> {
 public:
  tOutputFIFOTransferSupervisor();

  void interrupt(tStatus2& status) override;
  iOutputStream* getStreamPrimitive() override { return primitive(); }

 private:
  tOutputFIFOTransferPrimitive* primitive() const { return reserver_.getPrimitive(); }

  void onConfigure(tStatus2& status) override;
  void onLink(iSupervisorLookup& peers, tStatus2& status) override { linker_.link(peers, status); }
  void onReserve(tStatus2& status) override;
  void onConnect(tStatus2& status) override { linker_.attach(status); }
  void onDisconnect(tStatus2& status) override { linker_.detach(status); }
  void onUnreserve(tStatus2& status) override;
  void onUnlink(tStatus2& status) override { linker_.unlink(status); }
  void onControl(const tControlRequest& request, tStatus2& status) override;

  tSingularLinker<iOutputTimingControllerSupervisor, tOutputFIFOTransferPrimitive,
                  &iOutputTimingControllerSupervisor::getPrimitive, &tOutputFIFOTransferPrimitive::setTimingController>
      linker_;
  tOwnedPrimitiveReserver<tOutputFIFOTransferPrimitive> reserver_;
};

}  // namespace nQelVarnel100
