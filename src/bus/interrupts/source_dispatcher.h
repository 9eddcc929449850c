#pragma once

#include <array>
#include <span>

#include "bus/interrupts/handlers.h"
#include "bus/interrupts/source_slot.h"

namespace nQelPellam100 {

class iRegisterBus;

/// One interrupt source of a block and the words that command it; 0 where it has no such command.
struct tKRX9InterruptSource {
  /// Also its bit in the status word.
  u32 number;
  /// Carries the acknowledge bit as well, so that enabling clears an event left pending.
  u32 enable;
  u32 disable;
  u32 acknowledge;
};

/// The constant description of a block's interrupts.
struct tInterruptSourceTable {
  /// In the order in which they are served.
  std::span<const tKRX9InterruptSource> sources;
  /// Takes the enable and acknowledge words.
  u32 commandRegister;
  u32 disableRegister = 0;
  /// Where the refusal of an unknown source is recorded.
  tOrigin enableOrigin;
  tOrigin disableOrigin;
  tOrigin acknowledgeOrigin;
};

/// Serves one 16-bit status word by a table: it tells the two listeners of each source that fired, then acknowledges
/// the source. Commands go straight to the hardware, past the register caches.
class tInterruptSourceDispatcher : public iInterruptHandler {
 public:
  /// The table's registers count from `base` within the window. The table must outlive the dispatcher.
  tInterruptSourceDispatcher(iRegisterBus& window, u32 base, const tInterruptSourceTable& table)
      : window_(window), base_(base), table_(table) {}

  /// Works under the window's lock; 0 only when it could not take it.
  u32 handleInterrupt(const u16* statusWord, tStatus2& status) override;

  /// These take no lock: each is a single write.
  void enableSource(u32 number, bool enable, tStatus2& status);
  void acknowledgeSource(u32 number, tStatus2& status);

  /// `number` is below 16.
  tInterruptSourceSlot& getSlot(u32 number) { return slots_[number]; }

 private:
  const tKRX9InterruptSource* find(u32 number) const;
  void acknowledge(const tKRX9InterruptSource& source, tStatus2& status);

  iRegisterBus& window_;
  const u32 base_;
  const tInterruptSourceTable& table_;
  std::array<tInterruptSourceSlot, 16> slots_;
};

}  // namespace nQelPellam100
