#pragma once

#include <array>
#include <vector>

#include "model/bridge/interrupt_ring.h"
#include "model/core/device.h"

namespace model {

class tInterruptSources;

// The endpoint of a timing controller or module FPGA: it forwards the chip's interrupt status words to the bridge, and
// pushes listed registers into host memory. Its base is that of the chip, whose registers start 0x2000 below its own.
class tEndpoint : public tDevice {
 public:
  static constexpr u32 kChannelRegisters = 16;
  static constexpr u32 kEntryRegisters = 128;

  tEndpoint(tBoard& board, u32 base);

  // One update of a channel's area: update count, `statusWord`, the listed registers, the count again.
  // Does nothing, and answers false, unless the driver has enabled the endpoint and started the channel.
  bool push(u32 channel, u32 statusWord = 0);
  bool isPushing(u32 channel) const { return pushEnabled_ && channels_.at(channel).running; }

  bool isForwardingInterrupts() const { return forwarding_; }
  // The byte in the status block at which this chip's words start.
  u32 placement() const;

  u8 channelCount = 11;
  u8 entriesPerChannel = 8;
  // A channel stays busy after its reset.
  bool stuckBusy = false;
  // A push stops before its closing update count.
  bool tearPushes = false;

 private:
  friend class tInterruptSources;

  struct tChannel {
    bool running = false;
    u32 updates = 0;
  };

  void contribute(tInterruptRing::tStatusBlock& block) const;
  void statusChanged();

  tInterruptRing& ring_;
  std::vector<const tInterruptSources*> sources_;
  bool forwarding_ = false;
  u32 statusPlacement_ = 0;

  bool pushEnabled_ = false;
  u32 addressLow_ = 0;
  u32 addressHigh_ = 0;
  std::array<tChannel, kChannelRegisters> channels_{};
  std::array<u32, kEntryRegisters> entries_{};
};

}  // namespace model
