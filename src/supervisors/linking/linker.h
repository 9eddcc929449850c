#pragma once

#include <qel/resources/supervisor.h>

#include "frame/class_instances.h"
#include "frame/status.h"

namespace nQelBaskel100 {

/// Joins a supervisor's primitive to a peer's: `link` finds the peer, `attach` (at connect) hands its primitive over.
class iLinker {
 public:
  virtual ~iLinker() = default;

  virtual void link(iSupervisorLookup& peers, tStatus2& status) = 0;
  virtual void attach(tStatus2& status) = 0;
  virtual void detach(tStatus2& status) = 0;
  virtual void unlink(tStatus2& status) = 0;
};

/// The task's supervisor of that identifier. It comes from user mode, so none or one of another class is kBadCast.
template <class tPeer>
tPeer* findPeer(iSupervisorLookup& peers, u32 runtimePrimitiveID, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  iPrimitiveSupervisor* found = peers.lookupSupervisor(runtimePrimitiveID, status);
  return status.isFatal() ? nullptr : checkedCast<tPeer>(found, status);
}

/// What the linkers to one peer share. Neither end is owned.
template <class tPeer, class tPrimitive>
class tPeerLinker : public iLinker {
 public:
  void setPeerID(u32 runtimePrimitiveID) { peerID_ = runtimePrimitiveID; }

  /// From a successful reserve until unreserve, then null.
  void setOwnPrimitive(tPrimitive* primitive) { ownPrimitive_ = primitive; }

  /// Null while not linked.
  tPeer* getPeer() const { return peer_; }

  void link(iSupervisorLookup& peers, tStatus2& status) override {
    if (status.isNotFatal()) peer_ = findPeer<tPeer>(peers, peerID_, status);
  }

  void unlink(tStatus2& status) override {
    if (status.isNotFatal()) peer_ = nullptr;
  }

 protected:
  u32 peerID() const { return peerID_; }
  tPrimitive* ownPrimitive() const { return ownPrimitive_; }

 private:
  u32 peerID_ = kNoRuntimePrimitiveID;
  tPrimitive* ownPrimitive_ = nullptr;
  tPeer* peer_ = nullptr;
};

}  // namespace nQelBaskel100
