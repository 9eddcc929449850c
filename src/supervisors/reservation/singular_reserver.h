#pragma once

#include "frame/class_instances.h"
#include "frame/owned.h"
#include "supervisors/reservation/primitive_pool.h"
#include "supervisors/reservation/reserver.h"

namespace nQelBaskel100 {

/// The part of `tSingularReserver` that does not depend on the primitive's type.
class tPoolReserver : public iReserver {
 public:
  /// The identifier and its next one are not owned and are only read during `reserve`, which works on a copy: what
  /// is configured afterwards changes the next reservation, never the one that is held.
  void aim(const iResourceIdentifier& identifier, iRuntimeFacade* runtimeFacade) {
    identifier_ = &identifier;
    runtimeFacade_ = runtimeFacade;
  }

  /// Gives back what it holds before it reserves again.
  void reserve(tStatus2& status) override;
  void unreserve(tStatus2& status) override;

  /// The index that an interchangeable pool wrote into the copy's `tMutableNumberIdentifier`; -1 without one.
  i32 getGrantedIndex() const;

 protected:
  void* heldPrimitive() const { return held_.primitive; }

 private:
  struct tReservation {
    tOwned<iResourceIdentifier> identifier;
    tOwned<iResourceIdentifier> next;
    iRuntimeFacade* task = nullptr;
    void* primitive = nullptr;
  };

  /// Null and kBadCast for a resource of another class.
  virtual void* primitiveOf(iResourcePool& resource, tStatus2& status) const = 0;

  const iResourceIdentifier* identifier_ = nullptr;
  iRuntimeFacade* runtimeFacade_ = nullptr;
  tReservation held_;
};

/// Reserves one primitive from the global pool. It can be moved, so a `tSequence` can hold it.
template <class tPrimitive>
class tSingularReserver final : public tPoolReserver {
 public:
  /// Null while nothing is reserved.
  tPrimitive* getPrimitive() const { return static_cast<tPrimitive*>(heldPrimitive()); }

 private:
  void* primitiveOf(iResourcePool& resource, tStatus2& status) const override {
    const auto* pool = checkedCast<tPrimitivePool<tPrimitive>>(&resource, status);
    return pool ? pool->getPrimitive() : nullptr;
  }
};

/// Gives a resource back to the global pool whatever the status holds, and merges the outcome.
void releaseToPool(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status);

}  // namespace nQelBaskel100
