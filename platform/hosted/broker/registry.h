#pragma once

#include <string>
#include <vector>

namespace hosted {

/// The names of the registered classes, oldest first. The libraries' own come before any module's.
std::vector<std::string> registeredClassNames();

}  // namespace hosted
