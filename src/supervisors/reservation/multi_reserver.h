#pragma once

#include "frame/sequence.h"
#include "supervisors/reservation/reserver.h"

namespace nQelBaskel100 {

/// Several reservers, which it does not own, as one: all or nothing, and back in the reverse order.
class tMultiReserver final : public iReserver {
 public:
  void append(iReserver& member, tStatus2& status);
  void clear() { members_.clear(); }
  size_t size() const { return members_.size(); }

  /// kMemoryFull once an `append` has failed. `reserve` makes this check too, as the list would be incomplete.
  void checkContainers(tStatus2& status) const;

  void reserve(tStatus2& status) override;
  void unreserve(tStatus2& status) override;

 private:
  tSequence<iReserver*> members_;
};

}  // namespace nQelBaskel100
