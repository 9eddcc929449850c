#pragma once

#include <deque>
#include <span>

#include "model/bridge/dma_engine.h"

namespace model {

// The circuit that joins an engine's FIFO to a DMA channel of the bridge. While it streams, each sample becomes a
// record, its values and then a 24-bit counter, which moves to the host as far as the driver has granted bytes.
class tStreamCircuit : public tDevice {
 public:
  // The error bits of the status word.
  static constexpr u32 kOverflow = bit(24);
  static constexpr u32 kConversionOverrun = bit(25);
  static constexpr u32 kScanOverrun = bit(26);

  tStreamCircuit(tBoard& board, u32 base);

  bool isStreaming() const { return streaming_; }
  // Takes one sample, and answers the status word that goes with it.
  u32 deliver(std::span<const u32> values);

  // Also how many bytes it can hold back before it overflows.
  u32 minimumRingSize = 0xFFC;
  // Stay in the status word until the next reset.
  u32 errors = 0;
  // The counter before the first sample.
  u32 initialCounter = 0;
  // How long after its status word a record leaves.
  tTime dataLatency{};

 private:
  void command(u32 value);
  void transfer();
  tDMAChannel& channel() const;

  u32 transferSizes_ = 0;
  u32 control820_ = 0;
  u32 control828_ = 0;
  u32 routing_ = 0;
  bool streaming_ = false;
  bool stopped_ = false;
  u32 counter_ = 0;
  u64 grantedBytes_ = 0;
  std::deque<u8> backlog_;
  tTimer latency_{schedule()};
};

}  // namespace model
