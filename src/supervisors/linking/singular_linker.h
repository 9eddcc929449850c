#pragma once

#include "supervisors/linking/linker.h"

namespace nQelBaskel100 {

/// A link that must exist. `kAccessor` is the peer's twelfth operation; `kSetter` is the operation of the own
/// primitive that takes its answer, or null, and a status.
template <class tPeer, class tPrimitive, auto kAccessor, auto kSetter>
class tSingularLinker final : public tPeerLinker<tPeer, tPrimitive> {
 public:
  void attach(tStatus2& status) override {
    if (!this->getPeer() || !this->ownPrimitive()) setTStatus2(status, kBadPointer, {kSource, 95});
    if (status.isNotFatal()) (this->ownPrimitive()->*kSetter)((this->getPeer()->*kAccessor)(), status);
  }

  void detach(tStatus2& status) override {
    if (!this->ownPrimitive()) setTStatus2(status, kBadPointer, {kSource, 114});
    if (status.isFatal()) return;
    runMerged(status, [&](tStatus2& step) { (this->ownPrimitive()->*kSetter)(nullptr, step); });
  }

 private:
  static constexpr char kSource[] = "tSingularLinker";
};

}  // namespace nQelBaskel100
