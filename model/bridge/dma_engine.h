#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "model/core/device.h"

namespace model {

// One DMA channel of the bridge. Once started it walks the driver's list in host memory, as fast as the device at its
// other end (a stream circuit, or a test) gives or takes bytes.
class tDMAChannel : public tDevice {
 public:
  tDMAChannel(tBoard& board, u32 base, u32 number);

  // Both answer how many bytes moved: fewer than asked when the channel is idle or its list ends.
  size_t writeToHost(std::span<const u8> bytes);
  size_t readFromHost(std::span<u8> bytes);

  // Ends the run, as the stop command does. A stream circuit calls it when it stops.
  void stop();

  bool isRunning() const { return running_; }
  u64 bytesMoved() const { return bytesMoved_; }

  bool neverReady = false;        // a start does not show in the status word
  bool neverReportsStop = false;  // the end of a run posts no event

 private:
  struct tStretch {
    u64 address = 0;
    u32 size = 0;
  };

  void command(u32 value);
  size_t move(size_t count, const std::function<void(u64 address, size_t done, size_t size)>& copy);
  bool fetchEntry();
  void checkByteCount();
  void post(u32 event);

  u32 number_;
  u64 listAddress_ = 0;
  u32 listBytes_ = 0;
  u32 eventEnables_ = 0;
  u64 byteCountTarget_ = 0;
  bool byteCountArmed_ = false;
  bool running_ = false;
  u64 bytesMoved_ = 0;
  tStretch chunk_;
  u32 chunkCursor_ = 0;
  tStretch entry_;  // what is left of the current entry
};

// The bridge's DMA channels, placed as its identity says.
class tDMAEngine : public tDevice {
 public:
  explicit tDMAEngine(tBoard& board);

  tDMAChannel& channel(u32 number) const { return *channels_.at(number); }

 private:
  std::vector<std::unique_ptr<tDMAChannel>> channels_;
};

}  // namespace model
