#pragma once

#include <qel/acquisition/scheduler_action.h>

#include "supervisors/linking/linker.h"

namespace nQelBaskel100 {

/// The action of the task's scheduler-action supervisor of that identifier; null when the identifier names none.
inline iSchedulerAction* findSchedulerAction(iSupervisorLookup& peers, u32 runtimePrimitiveID, tStatus2& status) {
  if (runtimePrimitiveID == kNoRuntimePrimitiveID) return nullptr;
  auto* peer = findPeer<iSchedulerActionSupervisor>(peers, runtimePrimitiveID, status);
  return peer ? peer->getSchedulerAction(status) : nullptr;
}

/// The optional link that makes a scheduler action the counted-event listener of a channel primitive.
template <class tPrimitive>
class tSchedulerActionLinker final : public tPeerLinker<iSchedulerActionSupervisor, tPrimitive> {
  static constexpr char kSource[] = "tSchedulerActionLinker";

 public:
  void link(iSupervisorLookup& peers, tStatus2& status) override {
    if (this->peerID() != kNoRuntimePrimitiveID) tSchedulerActionLinker::tPeerLinker::link(peers, status);
  }

  void attach(tStatus2& status) override {
    if (!this->getPeer()) return;
    if (!this->ownPrimitive()) setTStatus2(status, kBadPointer, {kSource, __LINE__});
    if (status.isFatal()) return;
    this->ownPrimitive()->setCountedEventListener(this->getPeer()->getSchedulerAction(status), status);
  }

  void detach(tStatus2& status) override {
    if (status.isFatal() || !this->ownPrimitive()) return;
    runMerged(status, [&](tStatus2& step) { this->ownPrimitive()->setCountedEventListener(nullptr, step); });
  }
};

}  // namespace nQelBaskel100
