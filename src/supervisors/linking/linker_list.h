#pragma once

#include "frame/sequence.h"
#include "supervisors/linking/linker.h"

namespace nQelBaskel100 {

/// Several linkers, which it does not own, as one: all or nothing, and back in the reverse order.
class tLinkerList final : public iLinker {
 public:
  void append(iLinker& member, tStatus2& status);
  void clear() { members_.clear(); }

  void link(iSupervisorLookup& peers, tStatus2& status) override;
  void attach(tStatus2& status) override;
  void detach(tStatus2& status) override;
  void unlink(tStatus2& status) override;

 private:
  tSequence<iLinker*> members_;
};

}  // namespace nQelBaskel100
