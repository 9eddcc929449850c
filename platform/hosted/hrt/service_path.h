#pragma once

#include <qel/kernel/types.h>

namespace hosted {

/// The registry path of the module's service, which a loader hands to `DllInitialize`.
inline const tUnicodeString* servicePath() {
  static char16_t text[] = u"\\Registry\\Machine\\SYSTEM\\CurrentControlSet\\Services\\vedazeduri";
  static const tUnicodeString path = {sizeof text - sizeof text[0], sizeof text, text};
  return &path;
}

}  // namespace hosted
