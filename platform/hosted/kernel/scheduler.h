#pragma once

#include <qel/kernel/locks.h>

#include <functional>

#include "platform/hosted/kernel/clock.h"

// What the stand-ins build their waits from.
namespace hosted {

/// The level of the calling thread.
tIrql& currentLevel();
/// Set while the calling thread runs the callbacks of an interrupt.
bool& servingInterrupt();
/// Not zero, and unique among live threads.
u64 currentThreadId();
/// Reports a violation, and answers false, above the passive level.
bool requirePassiveLevel(const char* operation);

/// Saturates at kNever.
tTime deadlineAfter(tTime span);

/// Blocks until the condition holds (true) or the deadline comes (false). Any thread may test the condition, so it must
/// only read atomics; whoever makes it true calls `wakeBlockedThreads`.
bool blockUntil(const std::function<bool()>& condition, tTime deadline = kNever);
void wakeBlockedThreads();

/// Passes time without giving up the processor, as a polling loop does.
void spinFor(tTime span);

/// Runs the callbacks of pending interrupts if the calling thread's level allows it; never on a background thread.
void takeInterrupts();

}  // namespace hosted
