#pragma once

#include "primitives/engines/resampling_engine.h"
#include "supervisors/timing/concierge.h"
#include "supervisors/timing/timing_engine_supervisor.h"

namespace nQelVarnel100 {

/// A timing-engine supervisor through which the resource library reserves the engine's transfer resources, so that
/// they come from the same group of the pools as the engine.
template <class tEngine>
class tConciergeEngineSupervisor : public tImplements<tConciergeEngineSupervisor<tEngine>,
                                                      tVibrexTimingEngineSupervisor<tEngine>, iConciergeSupervisor> {
 public:
  explicit tConciergeEngineSupervisor(const char* source) : concierge_(source) {}

  void reserveResource(const iResourceIdentifier& identifier, tStatus2& status) override {
    concierge_.reserve(identifier, this->runtimeFacade(), status);
  }
  iResourcePool* getResource(const iResourceIdentifier& identifier, tStatus2& status) override {
    return concierge_.get(identifier, status);
  }
  void releaseResource(const iResourceIdentifier& identifier, tStatus2& status) override {
    concierge_.release(identifier, this->runtimeFacade(), status);
  }

 private:
  tConcierge concierge_;
};

class tMorvikVibrexTimingEngineSupervisor final
    : public tImplements<tMorvikVibrexTimingEngineSupervisor,
                         tConciergeEngineSupervisor<tResamplingVibrexTimingEnginePrimitive>> {
 public:
  tMorvikVibrexTimingEngineSupervisor() : tImplements("tMorvikVibrexTimingEngineSupervisor") {}
};

/// The base of Kelvor's and Orlan's. It also finds the task's channel supervisor, and holds `arm` off until the module
/// has settled after a commit.
template <class tEngine>
class tHoldOffEngineSupervisor : public tConciergeEngineSupervisor<tEngine> {
  using tBase = tConciergeEngineSupervisor<tEngine>;

 public:
  enum tPeer { kPeerOptional, kPeerRequired };

  /// A required peer that the settings do not name is kBadState at `link`.
  tHoldOffEngineSupervisor(const char* source, tPeer peer) : tBase(source), source_(source), peerNeed_(peer) {}

  /// In microseconds. The second applies after a commit that has switched the PLL's reference.
  void setHoldOffIntervals(u32 usual, u32 afterPLLChange, tStatus2& status) {
    if (status.isFatal()) return;
    usualInterval_ = usual;
    intervalAfterPLLChange_ = afterPLLChange;
  }

 protected:
  /// Null when the settings name none.
  iPrimitiveSupervisor* peer() const { return peer_; }

  void onConfigure(tStatus2& status) override {
    tBase::onConfigure(status);
    reportFailure(this->settings().data, status, {source_, __LINE__});
  }

  void onLink(iSupervisorLookup& peers, tStatus2& status) override {
    tBase::onLink(peers, status);
    if (status.isFatal()) return;
    const u32 id = this->settings().parameters.secondPeerID;
    peer_ = id == kNoRuntimePrimitiveID ? nullptr : peers.lookupSupervisor(id, status);
    if (id == kNoRuntimePrimitiveID && peerNeed_ == kPeerRequired) setTStatus2(status, kBadState, {source_, __LINE__});
  }

  void onUnlink(tStatus2& status) override {
    peer_ = nullptr;
    tBase::onUnlink(status);
  }

  void onControl(const tControlRequest& request, tStatus2& status) override {
    if (request.code == kActionArm) waitHoldOff(status);
    if (status.isFatal()) return;
    tBase::onControl(request, status);
    if (request.code != kActionCommit || status.isFatal()) return;
    startHoldOff(status);
    if (status.isFatal()) undoAction(kActionCommit, *this->primitive(), this->stateMachine());
  }

 private:
  void startHoldOff(tStatus2& status) {
    const bool pllChanged = this->primitive()->getPLL().takeSourceProgrammed(status);
    const u32 interval = pllChanged ? intervalAfterPLLChange_ : usualInterval_;
    holdOff_.clear();
    if (interval != 0) holdOff_.restart({interval, kMicroseconds}, &status.word());
  }

  void waitHoldOff(tStatus2& status) {
    if (holdOff_.isRunning()) holdOff_.waitUntilExpired(&status.word());
    holdOff_.clear();
  }

  const char* const source_;
  const tPeer peerNeed_;
  iPrimitiveSupervisor* peer_ = nullptr;
  u32 usualInterval_ = 0;
  u32 intervalAfterPLLChange_ = 0;
  tPreciseTimer holdOff_;
};

}  // namespace nQelVarnel100
