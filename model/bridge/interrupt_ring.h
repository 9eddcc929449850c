#pragma once

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "model/core/device.h"

namespace model {

// The bridge chip's interrupt unit. On an event it writes the waiting entries and the status block to host memory
// and raises the board's interrupt; further events wait until the driver re-arms the ring.
class tInterruptRing : public tDevice {
 public:
  using tStatusBlock = std::array<u16, 32>;

  explicit tInterruptRing(tBoard& board);

  // Queues an entry for a DMA channel; `events` are that channel's event bits.
  void postSourceEvent(u32 source, u32 events);
  // Queues an entry for fixed source 0 or 1, if the driver enabled it.
  void postFixedEvent(u32 which);
  // Queues any entry. The ring sets the "more follow" bit itself.
  void postEntry(u32 entry);

  // A contributor ORs its status words into the block just before each delivery.
  void addContributor(std::function<void(tStatusBlock&)> contributor);
  // Tells the ring that a status word has gained a bit.
  void statusChanged();

  bool isEnabled() const { return enabled_; }
  bool isRunning() const { return configuration_ != 0; }
  u32 servicesEnded() const { return servicesEnded_; }

 private:
  void control(u32 value);
  void deliverSoon();
  void deliver();
  void driveLine();

  u32 configuration_ = 0;
  u64 bufferAddress_ = 0;
  bool enabled_ = false;
  std::array<bool, 2> fixedEnabled_{};
  bool armed_ = false;
  bool awaitingService_ = false;
  bool statusChanged_ = false;
  u32 servicesEnded_ = 0;
  std::deque<u32> entries_;
  std::vector<std::function<void(tStatusBlock&)>> contributors_;
  tTimer delivery_{schedule()};
};

}  // namespace model
