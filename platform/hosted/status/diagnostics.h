#pragma once

#include <qel/status/check.h>

#include <string>
#include <vector>

namespace hosted {

struct tFailedCheck {
  nQelSarvo100::tCheckKind kind;
  std::string component;
  std::string file;
  u32 line;
  std::string text;
  bool continued;
};

// What has been reported since the last call.
std::vector<tFailedCheck> takeFailedChecks();
std::vector<std::string> takeTraceLines();

}  // namespace hosted
