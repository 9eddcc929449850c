#pragma once

#include <qel/resources/resource_pool.h>

#include "frame/status.h"

namespace nQelBaskel100 {

/// A leaf pool that holds a primitive, which stays its driver's. This is the class that a reserver asks for, whatever
/// the pool's strategy, so a driver publishes under exactly the type that the supervisor names.
template <class tPrimitive>
class tPrimitivePool : public tImplements<tPrimitivePool<tPrimitive>, iLeafResourcePool> {
 public:
  explicit tPrimitivePool(tPrimitive* primitive) : primitive_(primitive) {}

  tPrimitive* getPrimitive() const { return primitive_; }

 private:
  tPrimitive* primitive_;
};

}  // namespace nQelBaskel100
