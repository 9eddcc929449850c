#pragma once

#include <map>
#include <vector>

#include "model/controller/interrupt_sources.h"

namespace model {

// The raw-data FIFO adapter of Lumbra and the 8676. Once its list is loaded and it is armed and started, it samples
// each listed source, as `sampleValue(source, point)`.
class tRawStream : public tDevice {
 public:
  // The sources of its status word.
  static constexpr u32 kOverflow = bit(0);
  static constexpr u32 kDataAvailable = bit(1);

  // `listBits` is the width of a position and of a source number.
  tRawStream(tBoard& board, u32 base, tEndpoint& endpoint, u32 statusByteOffset, u32 listBits);

  // The list up to its last position; empty until the driver has loaded all of that.
  std::vector<u32> sources() const;
  bool isRunning() const { return clock_.isRunning(); }

  tInterruptSources interrupts;
  // The FIFO. Emptying it is the business of the stream's kernel transfer.
  std::vector<u32> values;
  size_t depth = 1023;
  tTime samplePeriod = 20us;

 private:
  void command(u32 bits);
  void sampleClock();

  const u32 fieldMask_;
  std::map<u32, u32> list_;
  u32 lastPosition_ = 0;
  u32 parameter_ = 0;
  u32 point_ = 0;
  bool armed_ = false;
  tTimer flush_{schedule()};
  tTimer clock_{schedule()};
};

}  // namespace model
