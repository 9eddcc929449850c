#pragma once

#include "frame/sequence.h"
#include "frame/status.h"

namespace nQelPellam100 {

/// How a driver learns that its running tasks can no longer trust the accessory. Calls come from the checking thread
/// and from the interrupt path, so a handler must not wait.
class iAccessoryEventHandler {
 public:
  virtual ~iAccessoryEventHandler() = default;
  virtual void accessoryChanged() = 0;
  virtual void accessoryUnavailable() = 0;
};

/// Forwards to several handlers, which it does not own, in the order of their addition. It has no lock: change it only
/// while no event can arrive.
class tSimpleReserverList final : public iAccessoryEventHandler {
  static constexpr char kSource[] = "tSimpleReserverList";

 public:
  void add(iAccessoryEventHandler* handler, tStatus2& status) {
    handlers_.append(handler, status, {kSource, __LINE__});
  }
  /// Reports an addition that was lost.
  void clear(tStatus2& status) {
    handlers_.clear();
    reportFailure(handlers_, status, {kSource, __LINE__});
  }

  void accessoryChanged() override {
    for (iAccessoryEventHandler* handler : handlers_) handler->accessoryChanged();
  }
  void accessoryUnavailable() override {
    for (iAccessoryEventHandler* handler : handlers_) handler->accessoryUnavailable();
  }

 private:
  tSequence<iAccessoryEventHandler*> handlers_;
};

}  // namespace nQelPellam100
