#pragma once

#include <qel/hrt/device.h>

#include "bus/interrupts/handlers.h"
#include "frame/sequence.h"

namespace nQelPellam100 {

class tZorbelInterruptQueue;
class tBridgeWindow;

/// Joins a device's interrupt queue to the platform's interrupt, and hands each handler its words of the status block.
/// The handler list has no lock: change it only while the proxy is detached.
class tZorbelInterruptProxy final : public iStatusBlockHandler {
 public:
  tZorbelInterruptProxy(tZorbelInterruptQueue* queue, iPlatformDevice* device, const tBridgeWindow* window,
                        bool simulated, tStatus2& status);
  tZorbelInterruptProxy(const tZorbelInterruptProxy&) = delete;
  tZorbelInterruptProxy& operator=(const tZorbelInterruptProxy&) = delete;
  ~tZorbelInterruptProxy() override;

  /// Handlers run in the order of their addition and may share an offset; each can be listed once.
  void addHandler(iInterruptHandler* handler, u32 byteOffset, tStatus2& status);
  void removeHandler(iInterruptHandler* handler, tStatus2& status);

  void attach(tStatus2& status);
  void detach(tStatus2& status);
  bool isAttached() const { return connection_ != 0; }

  /// The last non-zero result of a handler. Their errors are dropped.
  u32 dispatch(const u8* statusBlock) override;

 private:
  class tCheckCallback final : public iInterruptCheckCallback {
   public:
    explicit tCheckCallback(tZorbelInterruptProxy& proxy) : proxy_(proxy) {}
    bool call() override;

   private:
    tZorbelInterruptProxy& proxy_;
  };

  class tServiceCallback final : public iInterruptServiceCallback {
   public:
    explicit tServiceCallback(tZorbelInterruptProxy& proxy) : proxy_(proxy) {}
    u32 call() override;

   private:
    tZorbelInterruptProxy& proxy_;
  };

  struct tEntry {
    iInterruptHandler* handler;
    u32 byteOffset;
  };

  tEntry* find(const iInterruptHandler* handler);

  tZorbelInterruptQueue* const queue_;
  u64 connection_ = 0;
  iPlatformDevice* const device_;
  const tBridgeWindow* const window_;
  const bool simulated_;
  tServiceCallback service_{*this};
  tCheckCallback check_{*this};
  tSequence<tEntry> handlers_;
};

}  // namespace nQelPellam100
