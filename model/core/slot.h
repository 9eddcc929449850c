#pragma once

#include "model/core/board.h"
#include "platform/hosted/hrt/device.h"

namespace model {

// Plugs a board into the machine: while the slot exists, the board has a node in the device tree, a BAR, an interrupt
// line, the host's memory and the platform's time.
class tSlot final : private hosted::iHardware {
 public:
  // The BAR's size is the board's. The board must outlive the slot.
  explicit tSlot(tBoard& board, hosted::tDeviceDescription description = {});
  ~tSlot() override;

  hosted::tDevice& node() { return node_; }

 private:
  u64 read(u32 offset, u32 bytes) override { return board_.read(offset, 8 * bytes); }
  void write(u32 offset, u32 bytes, u64 value) override { board_.write(offset, 8 * bytes, value); }
  void advanceTo(hosted::tTime time) override { board_.advanceTo(time); }
  hosted::tTime nextEvent() const override { return board_.nextDueTime().value_or(hosted::kNever); }

  tBoard& board_;
  hosted::tDevice node_;
};

}  // namespace model
