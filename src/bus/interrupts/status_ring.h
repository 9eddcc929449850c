#pragma once

#include "bus/bridge_window.h"
#include "bus/dma/direct_dma_map.h"

namespace nQelPellam100 {

/// The status ring: the host buffer into which the bridge chip writes up to six interrupt entries and the block of
/// status words before it interrupts, so that serving an interrupt reads no device register. Its owner serialises it.
class tTambDMAChannel {
 public:
  tTambDMAChannel(const tBridgeWindow& window, tDMAConfiguration& dma, bool noCheck, tStatus2& status);
  tTambDMAChannel(const tTambDMAChannel&) = delete;
  tTambDMAChannel& operator=(const tTambDMAChannel&) = delete;
  ~tTambDMAChannel();

  /// Masks the interrupt and stops the ring.
  void disable();
  /// Disables every source and starts the ring afresh.
  void reset();

  /// Masks an interrupt that it claims; `rearm` unmasks it again.
  bool isInterruptPending();
  /// Enables the sources in the mask and disables the others. An empty mask also masks the interrupt.
  void setEnables(u32 sources);
  void mask();
  void unmask();

  const u8* getStatusBlock() const;
  /// 0 after the last entry.
  u32 readNextEntry();
  void rearm();

 private:
  struct tBuffer;

  void allocateBuffer(tStatus& status);
  void initialize();
  void stop();

  const tBridgeWindow& window_;
  const bool noCheck_;
  tDMABuffer memory_;
  tDirectDMAMap map_;
  tBuffer* buffer_ = nullptr;
  u32 readIndex_ = 0;
  bool started_ = false;
};

}  // namespace nQelPellam100
