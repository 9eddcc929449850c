#pragma once

#include "bus/interrupts/handlers.h"

namespace nQelPellam100 {

/// A listener that is a member of the object that handles the interrupt, which may so listen to several.
template <class tOwner, void (tOwner::*kHandler)()>
class tMemberListener final : public iInterruptListener {
 public:
  explicit tMemberListener(tOwner& owner) : owner_(owner) {}

  void onInterrupt() override { (owner_.*kHandler)(); }

 private:
  tOwner& owner_;
};

}  // namespace nQelPellam100
