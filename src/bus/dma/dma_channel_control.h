#pragma once

#include <atomic>

#include "bus/bridge_window.h"
#include "bus/dma/dma_descriptor.h"

namespace nQelPellam100 {

/// A DMA channel's event bits, in its enable register and in its entries of the interrupt queue. Only the byte count's
/// meaning is known; the other three names are assumed.
enum tDMAEvent : u32 {
  kDMAListEnded = 1u << 15,
  kDMAByteCountReached = 1u << 25,
  kDMAStopped = 1u << 26,
  kDMAFailed = 1u << 27,
};

/// The registers of one DMA channel, and what the driver remembers about it. The interrupt path shares that state.
class tTambDMAChannelControl {
 public:
  /// The registers lie within this many bytes from the start of the channel's block.
  static constexpr u32 kRegisterSpan = 0xA8;

  explicit tTambDMAChannelControl(const tBridgeWindow& registers) : registers_(registers) {}

  void start(const tDMADescriptor& descriptor, bool looping);
  /// The channel counts as running until the event that follows.
  void stop();
  /// Stops the channel and closes its events, without waiting for any.
  void abort();
  /// Ends the running state if the entry has an event that ends a run.
  void noteInterrupt(u32 entry);
  bool isRunning() const { return running_; }

  // Each writes the chip only when it changes something.
  void enableEvents();
  void disableEvents();
  u32 getEnabledEvents() const { return enabledEvents_; }

  void sendCommand4();
  void armByteCountEvent(u64 byteCount);
  u32 readStatus() const;
  u64 readRegister0xA0() const;

 private:
  tBridgeWindow registers_;
  std::atomic<bool> running_ = false;
  std::atomic<u32> enabledEvents_ = 0;
};

}  // namespace nQelPellam100
