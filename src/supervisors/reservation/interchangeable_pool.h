#pragma once

#include <qel/resources/resource_pool.h>

#include "supervisors/reservation/grouped_selector.h"

namespace nQelVarnel100 {

/// Equivalent copies of one resource. A `tMutableNumberIdentifier` asks for one of them or for any, and learns which
/// it got; with any other identifier the selector decides. Neither the sub-pools nor the selector are owned.
class tInterchangeableResourcePool final : public tImplements<tInterchangeableResourcePool, iLeafResourcePool> {
 public:
  explicit tInterchangeableResourcePool(tGroupedInterchangeableResourceSelector* selector = nullptr)
      : selector_(selector) {}

  void addSubPool(iLeafResourcePool* subPool, tStatus2& status);

  /// Answers the sub-pool that holds the reservation.
  iResourcePool* reserveResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) override;
  void releaseResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) override;

  /// 1 while any sub-pool is held.
  u32 getReservationState(tStatus2& status) override;

  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override;
  void release(iResourceIdentifier* identifier, tStatus2& status) override;

 private:
  // Each answers the index of the sub-pool that granted, or kAnyGroup.
  i32 reserveRequested(i32 index, iResourceIdentifier* identifier, tStatus2& status);
  i32 reserveSelected(iResourceIdentifier* identifier, tStatus2& status);
  i32 reserveFirstFree(iResourceIdentifier* identifier, tStatus2& status);

  /// The sub-pool that the task in progress holds under this identifier, or kAnyGroup with kBadSelector.
  i32 heldIndex(const iResourceIdentifier* identifier, tStatus2& status) const;
  bool exists(i32 index) const { return index >= 0 && static_cast<size_t>(index) < subPools_.size(); }

  tSequence<iLeafResourcePool*> subPools_;
  tGroupedInterchangeableResourceSelector* selector_;
  const iRuntimeFacade* owner_ = nullptr;  // of the call in progress, which the strategy operations are not told
};

}  // namespace nQelVarnel100
