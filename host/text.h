#pragma once

#include <qel/status/status2.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace host {

inline std::string hex(u32 value, int digits) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << std::setfill('0') << std::setw(digits) << value;
  return text.str();
}

/// The code, and its origin if it has one.
inline std::string describe(const tStatus2& status) {
  const std::string code = std::to_string(status.getCode());
  return status.getLine() == 0 ? code : code + " (" + status.getFile() + ":" + std::to_string(status.getLine()) + ")";
}

}  // namespace host
