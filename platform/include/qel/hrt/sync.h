#pragma once

#include <qel/types.h>

inline constexpr u32 kWaitForever = 0xFFFFFFFF;

/// A lock or an event. Time-outs are in milliseconds; one that runs out answers false and sets no status. Status words
/// are optional. Under an error `acquire` and `wait` answer false at once; the other operations act all the same.
class iSync {
 public:
  // Locks. The holder of a mutex may acquire it again; the holder of a spin lock must not, and must not wait.
  virtual bool acquire(u32 timeout, i32* status) = 0;
  virtual void release(i32* status) = 0;

  // Events start clear, wake all waiters and stay set until reset. Signal and reset work at any level.
  virtual bool wait(u32 timeout, i32* status) = 0;
  virtual void signal(i32* status) = 0;
  virtual void reset(i32* status) = 0;

 protected:
  ~iSync() = default;
};

struct tSyncParameters {
  enum tType : u32 { kMutex = 0, kCompletionEvent = 2, kEvent = 3, kSpinLock = 4 };
  enum tMode : u32 { kPrivate = 0, kUserHandle = 2, kInterruptSignalled = 12 };

  u32 kind = 1;
  tType type = kMutex;
  tMode mode = kPrivate;
  // With kUserHandle: the event that a process created.
  const char* name = nullptr;
  u64 handle = 0;
};

/// Null when the status word holds an error, before or after.
iSync* syncOpen(const tSyncParameters& parameters, i32* status);

/// Closes whatever the status word holds. Null is accepted.
void syncClose(iSync* sync, i32* status);
