/*
 * Ties a board to a device node for the slot's lifetime: under the board's lock it catches up with
 * the platform's time, then connects the interrupt line and the clock.
 */
#include "model/core/slot.h"

#include <utility>

namespace model {
namespace {

hosted::tDeviceDescription withBar(hosted::tDeviceDescription description, u32 barSize) {
  description.barSize = barSize;
  return description;
}

}  // namespace

tSlot::tSlot(tBoard& board, hosted::tDeviceDescription description)
    : board_(board), node_(withBar(std::move(description), board.barSize()), this) {
  const auto guard = board_.lock();
  board_.advanceTo(hosted::now());
  board_.connect([this] { node_.raiseInterrupt(); });
  board_.schedule().follow(&hosted::now, [this] { changed(); });
}

tSlot::~tSlot() {
  const auto guard = board_.lock();
  // The board outlives the slot, so it must not keep callbacks that capture it.
  board_.schedule().follow(nullptr, nullptr);
  board_.connect(nullptr);
}

}  // namespace model
