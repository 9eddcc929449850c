/*
 * Collects debugger text, platform text and structured events in memory, behind one mutex, until a
 * reset clears them. The three variadic entry points format their arguments through a common
 * helper and append the result under the lock. Readers get copies, so later output does not change
 * what they hold. A halt bypasses all this, writing to stderr and ending the program.
 */
#include "platform/hosted/kernel/logs.h"

#include <qel/hrt/halt.h>
#include <qel/hrt/log.h>
#include <qel/kernel/debug.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

struct tLogs {
  std::mutex mutex;
  std::string debugger;
  std::string platform;
  std::vector<tLogEvent> events;
};

tLogs& logs() { return immortal<tLogs>(); }

const tResetHook resetHook([] {
  logs().debugger.clear();
  logs().platform.clear();
  logs().events.clear();
});

}  // namespace

std::string debuggerOutput() {
  std::lock_guard lock(logs().mutex);
  return logs().debugger;
}

std::string platformOutput() {
  std::lock_guard lock(logs().mutex);
  return logs().platform;
}

std::vector<tLogEvent> eventLog() {
  std::lock_guard lock(logs().mutex);
  return logs().events;
}

std::string formatText(const char* format, va_list arguments) {
  va_list again;
  // The measuring call uses up the first argument list, so the writing call needs its own copy.
  va_copy(again, arguments);
  // A formatting error returns a negative length, which becomes an empty string here. For "abc"
  // the size is 3, and the next call is given 4 to include the terminator.
  std::string text(std::max(std::vsnprintf(nullptr, 0, format, arguments), 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace hosted

using namespace hosted;

u32 DbgPrint(const char* format, ...) {
  std::lock_guard lock(logs().mutex);
  va_list arguments;
  va_start(arguments, format);
  logs().debugger += formatText(format, arguments);
  va_end(arguments);
  return 0;
}

void ssprintf(const char* format, ...) {
  std::lock_guard lock(logs().mutex);
  va_list arguments;
  va_start(arguments, format);
  logs().platform += formatText(format, arguments);
  va_end(arguments);
}

void _hrtLogEvent(const char* component, const char* location, i32 level, const char* text, const char* format, ...) {
  std::lock_guard lock(logs().mutex);
  va_list arguments;
  va_start(arguments, format);
  logs().events.push_back({component, location, level, text, formatText(format, arguments)});
  va_end(arguments);
}

void ssHalt(const char* reason) {
  std::fprintf(stderr, "system halted: %s\n", reason);
  std::abort();
}
