/*
 * Keeps failed checks and trace lines in memory until a caller takes them. evalCheck opens a
 * record for a failed check, and notificationAction and continuationAction find it again by file
 * and line to complete it. Trace text gathers in a line of its own for each thread and enters the
 * shared list at endl, so threads do not mix within a line. One mutex guards both lists.
 */
#include <qel/status/check.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/hosted/status/diagnostics.h"

namespace {

std::mutex recordMutex;
std::vector<hosted::tFailedCheck> failedChecks;
std::vector<std::string> traceLines;
thread_local std::string openLine;

}  // namespace

namespace nQelSarvo100 {

bool evalCheck(const tCheck& check) {
  const std::scoped_lock lock(recordMutex);
  failedChecks.push_back({check.kind, check.component, check.file, check.line, "", false});
  return true;
}

/// The newest record of that check, which the later steps complete.
static hosted::tFailedCheck* findRecord(const tCheck& check) {
  // The callers hold recordMutex, because a push_back from another thread could move the records
  // while the returned pointer is in use.
  for (auto record = failedChecks.rbegin(); record != failedChecks.rend(); ++record) {
    if (record->line == check.line && record->file == check.file) return &*record;
  }
  return nullptr;
}

void notificationAction(const tCheck& check, const char* text) {
  const std::scoped_lock lock(recordMutex);
  if (auto* record = findRecord(check)) record->text = text;
}

void continuationAction(const tCheck& check) {
  const std::scoped_lock lock(recordMutex);
  if (auto* record = findRecord(check)) record->continued = true;
}

tTrace& tTrace::getInstance() {
  static tTrace instance;
  return instance;
}

tTrace& tTrace::putPrefix(const char* component, u32 /*version*/, u32 checkLine, const char* file, u32 line,
                          u32 /*traceType*/) {
  return putf("[%s %u] %s:%u: ", component, checkLine, file, line);
}

tTrace& tTrace::putf(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // Text beyond 1023 characters is cut off by vsnprintf, and a negative length, which means a
  // formatting error, adds nothing.
  if (length > 0) openLine += text;
  return *this;
}

void tTrace::endl() {
  const std::scoped_lock lock(recordMutex);
  traceLines.push_back(std::exchange(openLine, {}));
}

}  // namespace nQelSarvo100

std::vector<hosted::tFailedCheck> hosted::takeFailedChecks() {
  const std::scoped_lock lock(recordMutex);
  // Taking and emptying happen under one lock, so no record is lost or handed out twice.
  return std::exchange(failedChecks, {});
}

std::vector<std::string> hosted::takeTraceLines() {
  const std::scoped_lock lock(recordMutex);
  return std::exchange(traceLines, {});
}
