/*
 * Turns a status word into listener calls and register writes, as the block's table directs.
 * handleInterrupt() walks the rows under the window's lock, while the enable and acknowledge
 * methods look up one row by its number. Commands go to the block's base plus an offset from the
 * table.
 */
#include "bus/interrupts/source_dispatcher.h"

#include "registers/register_bus.h"

namespace nQelPellam100 {

u32 tInterruptSourceDispatcher::handleInterrupt(const u16* statusWord, tStatus2& status) {
  if (status.isFatal()) return 0;
  const tBusLock lock(window_, status);
  if (!lock.isHeld()) return 0;

  const u32 fired = *statusWord;
  for (const tKRX9InterruptSource& source : table_.sources) {
    if ((fired >> source.number & 1) == 0) continue;
    slots_[source.number].notifyFirstListener();
    slots_[source.number].notifySecondListener();
    // Runs after both listeners, and also when the source has none.
    acknowledge(source, status);
  }
  return 1;
}

void tInterruptSourceDispatcher::enableSource(u32 number, bool enable, tStatus2& status) {
  if (status.isFatal()) return;
  const tKRX9InterruptSource* source = find(number);
  // A row without an enable word is refused for disabling too. With the analog input table,
  // enabling source 6 writes 0x80000040 at base + 0x2C, and disabling it writes 0x40 at base +
  // 0x30.
  if (source == nullptr || source->enable == 0) {
    setTStatus2(status, kBadState, enable ? table_.enableOrigin : table_.disableOrigin);
  } else if (enable) {
    window_.write32(base_ + table_.commandRegister, source->enable, status);
  } else {
    window_.write32(base_ + table_.disableRegister, source->disable, status);
  }
}

void tInterruptSourceDispatcher::acknowledgeSource(u32 number, tStatus2& status) {
  if (const tKRX9InterruptSource* source = find(number)) {
    acknowledge(*source, status);
  } else {
    setTStatus2(status, kBadState, table_.acknowledgeOrigin);
  }
}

const tKRX9InterruptSource* tInterruptSourceDispatcher::find(u32 number) const {
  for (const tKRX9InterruptSource& source : table_.sources) {
    if (source.number == number) return &source;
  }
  return nullptr;
}

void tInterruptSourceDispatcher::acknowledge(const tKRX9InterruptSource& source, tStatus2& status) {
  // A source without an acknowledge word passes with neither a write nor an error.
  if (status.isFatal() || source.acknowledge == 0) return;
  window_.write32(base_ + table_.commandRegister, source.acknowledge, status);
}

}  // namespace nQelPellam100
