#pragma once

#include "frame/sequence.h"
#include "primitives/primitive.h"

namespace nQelPellam100 {

/// Programs one part of a module's front end for its channel primitive.
using iChannelModule = iTaskSteps;

/// The modules of a channel primitive in the order in which they go into service. It does not own them.
class tModuleList {
  static constexpr char kSource[] = "tModuleList";

 public:
  void pushBackPointer(iChannelModule* module, tStatus2& status) {
    modules_.append(module, status, {kSource, __LINE__});
  }

  // First to last. A failure undoes the modules before the failing one.
  void commitAll(tStatus2& status) const;
  void armAll(tStatus2& status) const;
  void startAll(tStatus2& status) const;

  // Last to first, whatever becomes of the others; nothing under an error.
  void stopAll(tStatus2& status) const;
  void disarmAll(tStatus2& status) const;
  void uncommitAll(tStatus2& status) const;

 private:
  tSequence<iChannelModule*> modules_;
};

}  // namespace nQelPellam100
