#pragma once

#include "supervisors/reservation/primitive_pool.h"

// The leaf pools through which a driver publishes one primitive. A pool is deleted before its primitive.
namespace nQelVarnel100 {

/// One task at a time.
template <class tPrimitive>
class tExclusiveResourcePool final
    : public tImplements<tExclusiveResourcePool<tPrimitive>, tPrimitivePool<tPrimitive>> {
 public:
  explicit tExclusiveResourcePool(tPrimitive* primitive) : tExclusiveResourcePool::tImplements(primitive) {}

  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override {
    return strategy_.reserve(identifier, status);
  }
  void release(iResourceIdentifier* identifier, tStatus2& status) override { strategy_.release(identifier, status); }
  u32 getReservationState(tStatus2&) override { return strategy_.getState(); }

 private:
  tExclusiveReservationStrategy strategy_;
};

/// Any number of tasks at once.
template <class tPrimitive>
class tUnreservedResourcePool final
    : public tImplements<tUnreservedResourcePool<tPrimitive>, tPrimitivePool<tPrimitive>> {
 public:
  explicit tUnreservedResourcePool(tPrimitive* primitive) : tUnreservedResourcePool::tImplements(primitive) {}

  bool reserve(iResourceIdentifier*, tStatus2&) override { return true; }
  void release(iResourceIdentifier*, tStatus2&) override {}
  u32 getReservationState(tStatus2&) override { return 0; }
};

/// Leaves the decision to a strategy of the driver's, masked or set-exclusive, which several pools may share.
template <class tPrimitive, class tStrategy = tMaskedReservationStrategy>
class tMaskedStrategyPool final
    : public tImplements<tMaskedStrategyPool<tPrimitive, tStrategy>, tPrimitivePool<tPrimitive>> {
 public:
  tMaskedStrategyPool(tPrimitive* primitive, tStrategy& strategy)
      : tMaskedStrategyPool::tImplements(primitive), strategy_(strategy) {}

  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override {
    return strategy_.reserve(identifier, status);
  }
  void release(iResourceIdentifier* identifier, tStatus2& status) override { strategy_.release(identifier, status); }
  u32 getReservationState(tStatus2&) override { return strategy_.getReservationCount() > 0; }

 private:
  tStrategy& strategy_;
};

}  // namespace nQelVarnel100
