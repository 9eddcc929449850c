#pragma once

#include <qel/resources/resource_pool.h>

#include <atomic>

#include "frame/status.h"

namespace nQelVarnel100 {

/// Stands in for all resources of a device that failed to load, and tells every task why. It is published under the
/// device's `tRavik_GUIDIdentifier`.
class tDriverLoadFailureResourcePool final : public tImplements<tDriverLoadFailureResourcePool, iLeafResourcePool> {
 public:
  explicit tDriverLoadFailureResourcePool(i32 failure) : failure_(failure) {}

  void setFailure(i32 failure) { failure_ = failure; }

  /// Reports the failure and refuses.
  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override;
  void release(iResourceIdentifier*, tStatus2&) override {}

  /// Reports the failure and answers 1.
  u32 getReservationState(tStatus2& status) override;

 private:
  std::atomic<i32> failure_;
};

}  // namespace nQelVarnel100
