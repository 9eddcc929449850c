#pragma once

#include <qel/resources/reservation_strategy.h>

#include "frame/sequence.h"

namespace nQelBaskel100 {

/// Lets any number of reservations share a set for as long as they name the same owner. It takes only a
/// `tSetExclusiveIdentifier`, and a refusal changes nothing.
class tSetExclusiveReservationStrategy final : public iReservationStrategy {
 public:
  tSetExclusiveReservationStrategy(u32 setCount, tStatus2& status);

  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override;
  void release(iResourceIdentifier* identifier, tStatus2& status) override;

  /// Over all sets.
  u32 getReservationCount() const;

 private:
  struct tSet {
    i32 owner = 0;
    u32 count = 0;  // 0: free, whatever the owner says
  };

  tSequence<tSet> sets_;
};

}  // namespace nQelBaskel100
