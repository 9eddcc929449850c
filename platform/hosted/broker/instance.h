#pragma once

#include "platform/hosted/broker/instances.h"

#include <memory>

#include "platform/hosted/kernel/verifier.h"

namespace hosted {

/// Deletes an object as the framework does, through its registered class.
struct tBrokerDelete {
  void operator()(nQelLisk100::tObject* object) const {
    i32 status = kSuccess;
    discardInstance(object, status);
    if (status != kSuccess) reportViolation("an object could not be deleted through its class");
  }
};

/// Owns an object that the broker created.
template <class T>
using tInstance = std::unique_ptr<T, tBrokerDelete>;

}  // namespace hosted
