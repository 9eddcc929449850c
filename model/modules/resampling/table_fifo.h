#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "model/core/device.h"

namespace model {

// The FIFO behind a single-FIFO-adapter block or the 8535's adapter, and the table that orders a sample's channels.
// Its owner fills it and reports its errors; reads of the data port and the stream circuit drain it.
class tTableFifo : public tDevice {
 public:
  // Where an entry has its position and its channel.
  struct tEntryFormat {
    u32 fieldBits;
    u32 channelShift;
  };
  static constexpr tEntryFormat kResampling = {5, 5};
  static constexpr tEntryFormat k8535 = {6, 8};

  // `dataPort` counts from the start of the BAR.
  tTableFifo(tBoard& board, u32 base, u32 dataPort, tEntryFormat format = kResampling);

  // The table up to its last position; empty until the driver has loaded all of that.
  std::vector<u32> channels() const;
  // Pushes `sampleValue(channel, point)` for each of those; false when there are none.
  bool convertPoint(u32 point);
  // A value that finds the FIFO full is lost, and `onOverflow` is called.
  void push(u32 value);
  std::optional<u32> pop();

  bool isEmpty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }
  // The register at 0x04.
  u32 configuration() const { return configuration_; }

  std::function<void()> onOverflow;
  // For a module whose table entries reach their channels through a switch.
  std::function<u32(u32 entry)> channelOf = std::identity();
  size_t depth = 1023;
  bool stuckFlushing = false;

 private:
  const u32 fieldMask_;
  std::array<std::optional<u32>, 64> table_{};
  u32 configuration_ = 0;
  std::deque<u32> values_;
  tTimer flush_{schedule()};
};

}  // namespace model
