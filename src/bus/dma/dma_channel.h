#pragma once

#include "bus/dma/dma_channel_control.h"
#include "bus/interrupts/handlers.h"

namespace nQelPellam100 {

class tZorbelInterruptQueue;

/// Told of a DMA channel's events on the interrupt path, under the interrupt queue's spin lock.
class iDMAChannelListener {
 public:
  virtual ~iDMAChannelListener() = default;
  virtual void onStopped() = 0;
  virtual void onListEnded() = 0;
  virtual void onFailed(u32 entry) = 0;
  virtual void onByteCountReached() = 0;
};

/// One DMA channel of the bridge chip. Its operations are virtual because the resource library calls them too.
class tZorbelDMAChannel : public iSourceInterruptHandler {
 public:
  /// The bit of `readStatus` that shows that a start has taken effect.
  static constexpr u32 kReady = 1u << 14;

  /// Aborts whatever the channel was doing.
  tZorbelDMAChannel(tZorbelInterruptQueue& queue, u8* registers, u64 length, u32 number);

  /// Without a listener the entry is ignored, so the channel keeps counting as running.
  void handleInterrupt(u32 entry) override;

  virtual void enableInterrupts(iDMAChannelListener* listener, tStatus2& status);
  virtual void disableInterrupts(tStatus2& status);
  virtual u64 readRegister0xA0(tStatus2& status);
  virtual void sendCommand4();
  /// From `start` until the event that ends the run.
  virtual bool isRunning(tStatus2& status);
  virtual void start(const tDMADescriptor& descriptor, bool looping, tStatus2& status);
  virtual void stop(tStatus2& status);
  /// Asks for one `onByteCountReached` when that many bytes have moved since the start.
  virtual void writeRegister0x90(u64 byteCount, tStatus2& status);
  virtual u32 readStatus();
  virtual u32 getChannelNumber() const;

 private:
  tZorbelInterruptQueue& queue_;
  std::atomic<iDMAChannelListener*> listener_ = nullptr;
  tTambDMAChannelControl control_;
  u32 number_;
};

}  // namespace nQelPellam100
