#pragma once

#include <qel/types.h>

namespace nQelSarvo100 {

enum class tCheckKind : u32 { kWarning, kError };

/// Where a check failed.
struct tCheck {
  tCheckKind kind;
  const char* component;
  u32 version;
  const char* file;
  u32 line;
};

// A failed check is reported in three steps: ask whether it is to be reported, tell what failed, go on.
bool evalCheck(const tCheck& check);
void notificationAction(const tCheck& check, const char* text);
void continuationAction(const tCheck& check);

/// The trace output. Each thread builds its own line.
class tTrace {
 public:
  static tTrace& getInstance();

  tTrace& putPrefix(const char* component, u32 version, u32 checkLine, const char* file, u32 line, u32 traceType);
  [[gnu::format(printf, 2, 3)]] tTrace& putf(const char* format, ...);
  void endl();

 private:
  tTrace() = default;
};

}  // namespace nQelSarvo100
