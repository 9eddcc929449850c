#pragma once

#include <qel/types.h>

#include <mutex>

#include "platform/hosted/kernel/clock.h"

namespace hosted {

/// Where a register access comes from: a caller's own code, a thread that the module started, or the callbacks of an
/// interrupt, whichever thread took it.
enum class tContext : u8 { kCaller, kBackground, kInterrupt };

class tBusSlot;

/// What a hardware model implements. All calls into all models are serialised. From inside them a model may use `now`,
/// `currentContext` and the physical memory, and must not wait.
class iHardware {
 public:
  virtual ~iHardware() = default;

  // An access of 1, 2, 4 or 8 bytes at an offset from the start of the BAR.
  virtual u64 read(u32 offset, u32 bytes) = 0;
  virtual void write(u32 offset, u32 bytes, u64 value) = 0;

  /// The clock has come to the time that `nextEvent` named, or past it. A model that nothing is due in is not called,
  /// so it reads `now` for the time of day.
  virtual void advanceTo(tTime) {}
  /// When the model next does something unasked (an interrupt, a DMA write). The clock stops there on its way.
  virtual tTime nextEvent() const { return kNever; }

  /// The level of the interrupt line, looked at whenever a thread at the passive level waits, sleeps or reads the
  /// clock, for as long as it is high.
  virtual bool interruptAsserted() const { return false; }

 protected:
  /// The bus asks `nextEvent` and `interruptAsserted` again after each `advanceTo`, and otherwise only when told so
  /// by this: after a write that starts something, or a test that changes the model directly.
  void changed();

 private:
  friend class tBusSlot;
  tBusSlot* slot_ = nullptr;  // while the model is plugged in
};

tContext currentContext();

/// Hold this to touch a model while other threads are running. It nests; do not wait under it.
[[nodiscard]] std::unique_lock<std::recursive_mutex> lockHardware();

}  // namespace hosted
