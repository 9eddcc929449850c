#pragma once

#include <qel/resources/identifiers.h>

#include "frame/sequence.h"

namespace nQelBaskel100 {

/// Names the sets that a reservation touches and the owner that asks; see `tSetExclusiveReservationStrategy`.
class tSetExclusiveIdentifier final : public tImplements<tSetExclusiveIdentifier, iResourceIdentifier> {
 public:
  std::span<const u32> getSets() const { return sets_; }
  i32 getOwner() const { return owner_; }

  void setSets(std::initializer_list<u32> sets, tStatus2& status);
  void setOwner(i32 owner) { owner_ = owner; }

  /// Whether the list was lost in a copy. Such an identifier cannot be cloned, and so cannot be reserved under.
  bool hasFailed() const { return sets_.hasFailed(); }

  u32 getHashCode() const override;
  bool equalTo(const iResourceIdentifier* other) const override;

  iCloneable* clone(i32& status) const override;
  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

 private:
  tSequence<u32> sets_;
  i32 owner_ = -1;
};

}  // namespace nQelBaskel100
