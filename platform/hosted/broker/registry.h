#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hosted {

/// The names of the registered classes, oldest first. The libraries' own come before any module's.
std::vector<std::string> registeredClassNames();

/// Told of each registration as it is made (true) and as it goes (false), with the class's name. Empty after a reset.
using tClassWatcher = std::function<void(const std::string& name, bool registered)>;
void watchClasses(tClassWatcher watcher);

}  // namespace hosted
