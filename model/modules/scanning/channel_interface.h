#pragma once

#include <deque>
#include <vector>

#include "model/modules/scanning/scan_fifo.h"

namespace model {

// The front end of a scanning module: its scan list and its command block. Command 1 takes over the scan list and lets
// the converters run; command 2 halts them. Its base is the module's.
class tChannelInterface : public tDevice {
 public:
  // Its bits of the module's status word.
  static constexpr u32 kCommandOneDone = bit(3);
  static constexpr u32 kCommandTwoDone = bit(4);
  static constexpr u32 kTEDSTransferDone = bit(5);
  static constexpr u32 kCommandEightDone = bit(6);
  static constexpr u32 kNotification = bit(7);

  tChannelInterface(tBoard& board, tEndpoint& endpoint, tScanFifo& fifo, u32 scanCapacity);

  // A sample clock: one sample for each scan entry enters the FIFO. Points count from 0 at command 1. False, and
  // nothing happens, unless the converters run.
  bool convertPoint();

  bool isRunning() const { return running_; }
  // The channels that the last command 1 took over, in scan order.
  const std::vector<u32>& channels() const { return channels_; }

  tInterruptSources interrupts;

 private:
  void command(u32 value);
  void load();

  tScanFifo& fifo_;
  u32 scanCount_ = 0;
  std::vector<u32> entries_;
  std::vector<u32> channels_;
  bool running_ = false;
  u32 point_ = 0;
  std::deque<tTimer> commandTimers_;
};

}  // namespace model
