/*
 * Packs samples into a byte backlog and moves it to the host over a DMA channel. Two things limit
 * a transfer: the bytes waiting and the bytes the driver has granted. Both deliver and a new grant
 * therefore try one, and what cannot move yet waits for the next attempt.
 */
#include "model/controller/stream_circuit.h"

#include <algorithm>
#include <vector>

namespace model {
namespace {

constexpr u32 kReset = bit(2);  // assumed meaning
constexpr u32 kStart = bit(8);
constexpr u32 kStopped = bit(10);
constexpr u32 kStop = bit(11);

}  // namespace

tStreamCircuit::tStreamCircuit(tBoard& board, u32 base) : tDevice(board, base) {
  onWrite<u32>(0x800, [this](u32 value) { command(value); });
  onRead<u32>(0x800, [this] { return stopped_ ? kStopped : 0; });
  onWrite<u32>(0x810, [this](u32 bytes) {
    grantedBytes_ += bytes;
    // While the latency timer runs, its own transfer will use the new grant; moving data now would
    // let a record leave early.
    if (!latency_.isRunning()) transfer();
  });
  readable(0x814, minimumRingSize);
  storage(0x81C, transferSizes_);
  storage(0x820, control820_);
  storage(0x828, control828_);
  storage(0x904, routing_);
}

tDMAChannel& tStreamCircuit::channel() const { return board().get<tDMAEngine>().channel(field(routing_, 21, 12)); }

void tStreamCircuit::command(u32 value) {
  // The bits act in the order reset, start, stop, so one write can reset and start afresh, and a
  // stop beats a start.
  if (value & kReset) {
    counter_ = initialCounter;
    errors = 0;
    grantedBytes_ = 0;
    backlog_.clear();
    latency_.stop();
  }
  if (value & kStart) {
    streaming_ = true;
    stopped_ = false;
  }
  if (value & kStop) {
    streaming_ = false;
    stopped_ = true;
    channel().stop();
  }
}

u32 tStreamCircuit::deliver(std::span<const u32> values) {
  const auto lock = board().lock();
  // Counts down modulo 2^24: from 0 the first sample gets 0xFFFFFF.
  counter_ = field(counter_ - 1, 23, 0);
  // Once set, the error keeps whole records out of the backlog until it is cleared, while the
  // counter goes on.
  if (backlog_.size() > minimumRingSize) errors |= kOverflow;

  if ((errors & kOverflow) == 0) {
    const auto append = [this](u32 word) {
      // Low byte first: 0x11223344 is stored as 44 33 22 11.
      for (u32 shift = 0; shift < 32; shift += 8) backlog_.push_back(static_cast<u8>(word >> shift));
    };
    std::ranges::for_each(values, append);
    append(counter_);
  }

  if (dataLatency == tTime::zero()) {
    transfer();
  } else if (!latency_.isRunning()) {
    // A timer that is already running is not restarted; its transfer takes this record along.
    latency_.once(dataLatency, [this] { transfer(); });
  }
  return errors | counter_;
}

void tStreamCircuit::transfer() {
  const size_t size = std::min<u64>(backlog_.size(), grantedBytes_);
  if (!streaming_ || size == 0) return;
  const std::vector<u8> bytes(backlog_.begin(), backlog_.begin() + static_cast<ptrdiff_t>(size));
  const size_t moved = channel().writeToHost(bytes);
  // Only what the channel took leaves the backlog and uses up the grant.
  backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<ptrdiff_t>(moved));
  grantedBytes_ -= moved;
}

}  // namespace model
