/*
 * Formats an access in a stream of its own, so the hexadecimal and uppercase settings never reach
 * the caller's stream.
 */
#include "model/core/access.h"

#include <ostream>
#include <sstream>

namespace model {

std::ostream& operator<<(std::ostream& out, const tAccess& access) {
  std::ostringstream text;
  text << (access.direction == tDirection::kRead ? 'R' : 'W') << access.bits << std::hex << std::uppercase << "(0x"
       << access.offset << ", 0x" << access.value << ')';
  return out << text.str();
}

}  // namespace model
