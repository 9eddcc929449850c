#pragma once

#include <array>

#include "bus/interrupts/handlers.h"
#include "bus/interrupts/status_ring.h"
#include "frame/kernel_locks.h"
#include "frame/sequence.h"

namespace nQelPellam100 {

/// Serves the bridge chip's interrupt: the status block goes to the main handler, then each ring entry to the handler
/// of its source. The interrupt is enabled while any handler is set. Handlers run under the queue's spin lock.
class tZorbelInterruptQueue {
 public:
  /// With `noCheck` the interrupt is known to be the device's own, and is claimed without a look at the hardware.
  tZorbelInterruptQueue(const tBridgeWindow& window, tDMAConfiguration& dma, bool noCheck, u32 sourceCount,
                        tStatus2& status);

  void setMainHandler(iStatusBlockHandler* handler, tStatus2& status);
  void clearMainHandler(tStatus2& status);

  /// `which` is 0 or 1.
  void setFixedHandler(iFixedInterruptHandler* handler, u32 which, tStatus2& status);
  void clearFixedHandler(u32 which, tStatus2& status);

  /// `index` is below the source count and below 64.
  void setSourceHandler(iSourceInterruptHandler* handler, u32 index, tStatus2& status);
  void clearSourceHandler(u32 index, tStatus2& status);

  /// The test at the device's level: it takes no lock, and masks an interrupt that it claims.
  bool isInterruptPending() { return ring_.isInterruptPending(); }
  /// Drains and re-arms the ring. It allocates nothing and cannot fail.
  void service();

 private:
  void serveEntry(u32 entry);
  void disableIfUnused();

  tKernelSpinLock lock_;
  iStatusBlockHandler* mainHandler_ = nullptr;
  std::array<iFixedInterruptHandler*, 2> fixedHandlers_{};
  tSequence<iSourceInterruptHandler*> sourceHandlers_;
  tTambDMAChannel ring_;
  u32 fixedMask_ = 0;
  u64 sourceMask_ = 0;
};

}  // namespace nQelPellam100
