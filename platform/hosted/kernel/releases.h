#pragma once

#include <functional>
#include <string>

namespace hosted {

/// Told of each live resource as it is given back, with its line as the list of live resources gives it. Empty after
/// a reset.
using tReleaseWatcher = std::function<void(const std::string& line)>;
void watchReleases(tReleaseWatcher watcher);

}  // namespace hosted
