#pragma once

#include <qel/broker/string.h>

#include <string_view>

#include "frame/status.h"

namespace nQelPellam100 {

/// Reads 32-bit values from the "Parameters" key of a component's service.
class tRegistryDriverParametersDataProvider {
 public:
  /// True when the value exists and was read. An absent key or value is no error.
  static bool readRegistryValue(std::string_view component, std::u16string_view name, u32& value, tStatus2& status);

  static void buildKeyPath(std::string_view component, tWideString& path, tStatus2& status);
};

// The module-wide provider object, a row of the table of statics. It holds nothing, so building and destroying it
// do nothing else.
void buildRegistryProvider();
void destroyRegistryProvider();

}  // namespace nQelPellam100
