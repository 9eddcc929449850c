#pragma once

#include "registers/adapters/adapted_register.h"
#include "registers/register_bus.h"

namespace nQelPellam100 {

/// The base of the generated interfaces through which primitives program a block without knowing its map's engine.
/// An interface object must not outlive its map, and one that is not complete is good only for destruction.
class iSubMapInterface {
 public:
  iSubMapInterface(const iSubMapInterface&) = delete;
  iSubMapInterface& operator=(const iSubMapInterface&) = delete;
  virtual ~iSubMapInterface() = default;

  /// The map's bus, for posting reads; every implementation has one.
  virtual iRegisterBus* getBus() const { return nullptr; }

  /// Whether every register has its adapter.
  bool complete = false;

 protected:
  iSubMapInterface() = default;

  /// Tries whatever the status holds; kOutOfMemory at `origin` when there is no memory.
  static void connect(tAdapterSlot& slot, auto& target, const tOrigin& origin, tStatus2& status) {
    adopt(slot, makeRegisterAdapter(target), origin, status);
  }

  /// Stops at the first error.
  static void connectArray(auto& slots, auto& targets, const tOrigin& origin, tStatus2& status) {
    auto target = targets.begin();
    for (tAdapterSlot& slot : slots) {
      if (status.isNotFatal()) connect(slot, *target++, origin, status);
    }
  }

 private:
  static void adopt(tAdapterSlot& slot, tOwned<iRegisterAdapter> adapter, const tOrigin& origin, tStatus2& status);
};

/// What the generated factories do. An object whose adapters could not be made is still returned.
template <class tImplementation>
tOwned<tImplementation> makeSubMapInterface(auto& map, const tOrigin& origin, tStatus2& status) {
  tOwned<tImplementation> object = tryMake<tImplementation>(map, status);
  if (!object) setTStatus2(status, kOutOfMemory, origin);
  return object;
}

}  // namespace nQelPellam100
