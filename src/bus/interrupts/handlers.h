#pragma once

#include "frame/status.h"

// Everything declared here is called on the interrupt path, under the interrupt queue's spin lock: it must neither
// wait nor allocate.
namespace nQelPellam100 {

/// Serves one or more 16-bit words of the status block, for the proxy or the demultiplexer.
class iInterruptHandler {
 public:
  virtual ~iInterruptHandler() = default;
  /// Non-zero when it handled something.
  virtual u32 handleInterrupt(const u16* statusWords, tStatus2& status) = 0;
};

/// The queue's main handler, which gets the whole status block.
class iStatusBlockHandler {
 public:
  virtual ~iStatusBlockHandler() = default;
  virtual u32 dispatch(const u8* statusBlock) = 0;
};

/// Gets the ring entries of one source (a DMA channel), whole.
class iSourceInterruptHandler {
 public:
  virtual ~iSourceInterruptHandler() = default;
  virtual void handleInterrupt(u32 entry) = 0;
};

/// Serves one of the bridge's two fixed sources.
class iFixedInterruptHandler {
 public:
  virtual ~iFixedInterruptHandler() = default;
  virtual void handleInterrupt(u32 which) = 0;
};

/// Told by a dispatcher that a source fired. It also runs under the spin lock of the source's register window.
class iInterruptListener {
 public:
  virtual ~iInterruptListener() = default;
  virtual void onInterrupt() = 0;
};

}  // namespace nQelPellam100
