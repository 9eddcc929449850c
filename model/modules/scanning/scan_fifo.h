#pragma once

#include <deque>

#include "model/controller/interrupt_sources.h"

namespace model {

// The FIFO of a scanning module and its adapter block. The channel interface fills it; reads of the data window and the
// stream circuit drain it. Its base is the module's.
class tScanFifo : public tDevice {
 public:
  static constexpr u32 kOverflow = bit(2);

  tScanFifo(tBoard& board, tEndpoint& endpoint);

  // Lost while the driver has not chosen a sample size, and lost with an overflow interrupt while the FIFO is full.
  void push(u32 sample);
  // 0 when empty.
  u32 pop();

  bool isEmpty() const { return samples_.empty(); }
  size_t size() const { return samples_.size(); }
  // 2 or 4, once chosen.
  u32 sampleBytes() const { return sampleBytes_; }

  tInterruptSources interrupts;
  size_t depth = 1023;

 private:
  std::deque<u32> samples_;
  u32 sampleBytes_ = 0;
};

}  // namespace model
