/*
 * Models arming and the conversion gate of the timing engine. Arm and disarm commands pass through
 * a 5us timer before armed_ changes, and convertPoint checks that state together with the clocking
 * block and the front end before it hands a numbered point to the FIFO. The FIFO's overflow
 * callback raises the error interrupt that 0x314 reports as bit 0.
 */
#include "model/modules/pxie_8535/engine.h"

#include <algorithm>

#include "model/modules/pxie_8535/front_end.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/table_fifo.h"

namespace model {
namespace {

constexpr u32 kArm = bit(0);
constexpr u32 kDisarm = bit(1);

// Assumed: the driver does not look at this bit of the status word.
constexpr u32 kFifoErrorSource = 6;
static_assert(t8535Engine::kFifoError == bit(kFifoErrorSource));
constexpr tInterruptCommandBits kFifoCommands[] = {{kFifoErrorSource, bit(0), bit(1), bit(2)}};

}  // namespace

t8535Engine::t8535Engine(tBoard& board, tEndpoint& endpoint, const tClocking& clocking, const t8535FrontEnd& frontEnd,
                         tTableFifo& fifo)
    : tDevice(board, endpoint.base()),
      interrupts(endpoint, 0, kFifoCommands),
      clocking_(clocking),
      frontEnd_(frontEnd),
      fifo_(fifo) {
  onWrite<u32>(0x020, [this](u32 value) {
    if (value & bit(0)) point_ = 0;
  });

  fifo.onOverflow = [this] { interrupts.raise(kFifoError); };
  onWrite<u32>(0x310, [this](u32 value) {
    interrupts.writeEnableAndAcknowledge(value);
    interrupts.writeDisable(value);
  });
  onRead<u32>(0x314, [this] { return interrupts.pending() & kFifoError ? bit(0) : 0; });

  onWrite<u32>(0x500, [this](u32 value) {
    if (ignoresCommands || (value & (kArm | kDisarm)) == 0) return;
    // Disarm wins when both bits are set: 3 & kDisarm is not 0, so armed_ becomes false. A second
    // command within 5us replaces the first, which then never takes effect.
    handshake_.once(5us, [this, value] { armed_ = (value & kDisarm) == 0; });
  });
  onRead<u32>(0x504, [this] { return u32{armed_}; });
  writable(0x518, clockMode_);
}

bool t8535Engine::convertPoint() {
  const auto isReady = [&](u32 channel) { return frontEnd_.isReady(channel); };
  // The && chain leaves point_ alone until every condition before it holds; from there the number
  // advances even if the FIFO converts nothing.
  return armed_ && clockMode_ != 0 && clocking_.isInUse() && std::ranges::all_of(fifo_.channels(), isReady) &&
         fifo_.convertPoint(point_++);
}

}  // namespace model
