#pragma once

#include "bus/interrupts/handlers.h"

namespace nQelPellam100 {

/// The root of the primitives and dispatchers that a driver owns and may register with its interrupt proxy.
class iHardwarePrimitive : public iInterruptHandler {
 public:
  /// For those that have no interrupt source of their own.
  u32 handleInterrupt(const u16*, tStatus2&) override { return 0; }
};

/// The six steps by which a task takes a primitive, or one of its modules, into service and out again. A class
/// overrides those in which it has work. A forward step that fails must leave nothing behind, as it is not undone.
class iTaskSteps {
 public:
  virtual ~iTaskSteps() = default;

  virtual void commit(tStatus2&) {}
  virtual void arm(tStatus2&) {}
  virtual void start(tStatus2&) {}
  virtual void stop(tStatus2&) {}
  virtual void disarm(tStatus2&) {}
  virtual void uncommit(tStatus2&) {}
};

}  // namespace nQelPellam100
