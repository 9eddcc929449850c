#pragma once

#include "frame/rollback.h"
#include "primitives/transfer/engine_immediate_transfer.h"
#include "settings/input_transfer_settings.h"
#include "supervisors/linking/singular_linker.h"
#include "supervisors/reservation/owned_primitive_reserver.h"
#include "supervisors/timing/timing_engine_supervisor.h"

namespace nQelVarnel100 {

/// Runs an on-demand transfer from a module's timing engine. Its primitive is the task's own, from reserve to
/// unreserve, and works on the engine of a linked supervisor of the same kind of engine.
template <class tEngine>
class tVibrexTimingEngineImmediateTransferSupervisor final
    : public tImplements<tVibrexTimingEngineImmediateTransferSupervisor<tEngine>,
                         tSupervisor<tInputImmediateTransferSettings, iInputStreamPrimitiveSupervisor>> {
  using tPrimitive = tVibrexTimingEngineImmediateTransferPrimitive<tEngine>;
  using tPeer = tVibrexTimingEngineSupervisor<tEngine>;

 public:
  tVibrexTimingEngineImmediateTransferSupervisor()
      : tVibrexTimingEngineImmediateTransferSupervisor::tImplements(
            tSupervisorTraits{kCommitStartStopUncommit, {"tVibrexTimingEngineImmediateTransferSupervisor", 216}}) {}

  void interrupt(tStatus2& status) override {
    if (status.isNotFatal() && primitive()) primitive()->abort();
  }

  iInputStream* getStreamPrimitive() override { return primitive(); }

 private:
  tPrimitive* primitive() const { return creator_.getPrimitive(); }

  void onConfigure(tStatus2& status) override {
    if (primitive()) primitive()->setSettings(this->settings().data, status);
    this->settings().checkContainers(status);
    if (status.isNotFatal()) engineLink_.setPeerID(this->settings().link.linkedSupervisorID);
  }

  void onLink(iSupervisorLookup& peers, tStatus2& status) override { engineLink_.link(peers, status); }

  void onReserve(tStatus2& status) override {
    creator_.reserve(status);
    if (primitive()) primitive()->setSettings(this->settings().data, status);
    if (status.isFatal()) runDiscarded([&](tStatus2& step) { creator_.unreserve(step); });
    engineLink_.setOwnPrimitive(primitive());
  }

  void onConnect(tStatus2& status) override { engineLink_.attach(status); }
  void onDisconnect(tStatus2& status) override { engineLink_.detach(status); }

  void onUnreserve(tStatus2& status) override {
    engineLink_.setOwnPrimitive(nullptr);
    creator_.unreserve(status);
  }

  void onUnlink(tStatus2& status) override { engineLink_.unlink(status); }

  void onControl(const tControlRequest& request, tStatus2& status) override {
    applyAction(request.code, primitive(), status);
    this->refuseUnlessSupported(request, status);
  }

  tSingularLinker<tPeer, tPrimitive, &tPeer::getTimingEnginePrimitive, &tPrimitive::setTimingEngine> engineLink_;
  tOwnedPrimitiveReserver<tPrimitive> creator_;
};

}  // namespace nQelVarnel100
