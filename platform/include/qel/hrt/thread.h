#pragma once

#include <qel/types.h>

class iThread {
 public:
  virtual ~iThread() = default;
  virtual i32 run() = 0;
};

class iThreadController {
 public:
  /// Returns when the thread's body has.
  virtual void wait(i32* status) = 0;

 protected:
  ~iThreadController() = default;
};

struct tThreadParameters {
  u32 kind = 1;
  iThread* thread = nullptr;
};

struct tThreadControllerFactory {
  /// Starts the thread. Null when the status word holds an error, before or after.
  static iThreadController* create(const tThreadParameters& parameters, i32* status);
  /// The thread must have been waited for.
  static void destroy(iThreadController* controller, i32* status);
};

struct tThreadUtility {
  static void sleep(u32 milliseconds, i32* status);
  /// A null controller stands for the calling thread.
  static void yield(iThreadController* controller, i32* status);
  /// The processor's pause hint. A busy loop that reads no clock must call it, or the hardware never gets a turn.
  static void relax();
};

class iProcessExitAction {
 public:
  virtual ~iProcessExitAction() = default;
  /// Runs on behalf of the process, and may destroy the action.
  virtual void processEnded() = 0;
};

struct tProcessUtility {
  static u32 getCurrentProcessId();
  /// Runs the action when that process ends; at once when it has ended already.
  static void runAtExit(u32 id, iProcessExitAction& action);
};
