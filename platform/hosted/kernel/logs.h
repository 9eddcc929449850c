#pragma once

#include <qel/types.h>

#include <cstdarg>
#include <string>
#include <vector>

// Everything that the module has printed or logged since the last reset.
namespace hosted {

struct tLogEvent {
  std::string component;
  std::string location;
  i32 level;
  std::string text;
  std::string message;
};

std::string debuggerOutput();
std::string platformOutput();
std::vector<tLogEvent> eventLog();

[[gnu::format(printf, 1, 0)]] std::string formatText(const char* format, va_list arguments);

}  // namespace hosted
