#pragma once

#include "frame/owned.h"
#include "supervisors/reservation/reserver.h"

namespace nQelBaskel100 {

/// For a primitive that is the task's own: created by `reserve`, deleted by `unreserve`.
template <class tPrimitive>
class tOwnedPrimitiveReserver final : public iReserver {
 public:
  void reserve(tStatus2& status) override {
    if (status.isNotFatal()) primitive_ = make<tPrimitive>(status);
  }
  void unreserve(tStatus2& status) override {
    if (status.isNotFatal()) primitive_.reset();
  }

  /// Null while nothing is reserved.
  tPrimitive* getPrimitive() const { return primitive_.get(); }

 private:
  tOwned<tPrimitive> primitive_;
};

}  // namespace nQelBaskel100
