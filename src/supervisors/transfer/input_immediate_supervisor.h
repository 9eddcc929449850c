#pragma once

#include "primitives/transfer/input_immediate_transfer.h"
#include "settings/input_transfer_settings.h"
#include "supervisors/linking/singular_linker.h"
#include "supervisors/reservation/primitive_factory_reserver.h"
#include "supervisors/timing/input_timing_supervisor.h"
#include "supervisors/transfer/software_action_writer.h"

namespace nQelVarnel100 {

/// Runs an on-demand input transfer. Its primitive is the task's own, from reserve to unreserve, and works on the
/// controller of a linked input timing supervisor.
class tBaseInputImmediateTransferSupervisor
    : public tImplements<tBaseInputImmediateTransferSupervisor,
                         tSupervisor<tInputImmediateTransferSettings, iInputStreamPrimitiveSupervisor>> {
 public:
  tBaseInputImmediateTransferSupervisor();

  void interrupt(tStatus2& status) override;
  iInputStream* getStreamPrimitive() override { return getPrimitive(); }
  /// Null while nothing is reserved.
  virtual tBaseInputImmediateTransferPrimitive* getPrimitive() const = 0;

 private:
  virtual void createPrimitive(tStatus2& status) = 0;
  virtual void destroyPrimitive(tStatus2& status) = 0;

  void onInitialize(tStatus2& status) override { softwareActions_.find(runtimeFacade(), status); }
  void onConfigure(tStatus2& status) override;
  void onLink(iSupervisorLookup& peers, tStatus2& status) override { linker_.link(peers, status); }
  void onReserve(tStatus2& status) override;
  void onConnect(tStatus2& status) override { linker_.attach(status); }
  void onDisconnect(tStatus2& status) override { linker_.detach(status); }
  void onUnreserve(tStatus2& status) override;
  void onUnlink(tStatus2& status) override { linker_.unlink(status); }
  void onControl(const tControlRequest& request, tStatus2& status) override;

  tSingularLinker<iInputTimingControllerSupervisor, tBaseInputImmediateTransferPrimitive,
                  &iInputTimingControllerSupervisor::getPrimitive,
                  &tBaseInputImmediateTransferPrimitive::attachTimingController>
      linker_;
  tSoftwareActionWriter softwareActions_;
};

/// Gets the primitive from the factory class that the settings name.
class tInputImmediateTransferSupervisor final
    : public tImplements<tInputImmediateTransferSupervisor, tBaseInputImmediateTransferSupervisor> {
 public:
  tBaseInputImmediateTransferPrimitive* getPrimitive() const override { return reserver_.getPrimitive(); }

 private:
  void createPrimitive(tStatus2& status) override { reserver_.reserve(status); }
  void destroyPrimitive(tStatus2& status) override { reserver_.unreserve(status); }

  tPrimitiveFactoryReserver<iInputImmediateTransferPrimitiveFactory, tBaseInputImmediateTransferPrimitive> reserver_{
      settings().link.primitiveClassName};
};

}  // namespace nQelVarnel100
