#pragma once

#include <qel/hrt/sync.h>

#include <memory>

namespace hosted {

/// An event that a process has created, and that the module can open by its handle.
class tUserEvent {
 public:
  tUserEvent();
  tUserEvent(const tUserEvent&) = delete;
  tUserEvent& operator=(const tUserEvent&) = delete;
  ~tUserEvent();

  u64 handle() const { return handle_; }
  bool isSet() const;
  bool wait(u32 milliseconds);

 private:
  std::shared_ptr<struct tEventState> state_;
  u64 handle_;
};

/// Makes the n-th `iSync::acquire` from now (1 is the next) report this code.
void failAcquisition(u32 n, i32 code);

}  // namespace hosted
