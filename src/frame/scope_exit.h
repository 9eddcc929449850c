#pragma once

#include <utility>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Runs an action when the scope ends, however it ends.
template <class tAction>
class [[nodiscard]] tScopeExit {
 public:
  explicit tScopeExit(tAction action) : action_(std::move(action)) {}
  tScopeExit(const tScopeExit&) = delete;
  tScopeExit& operator=(const tScopeExit&) = delete;
  ~tScopeExit() { action_(); }

 private:
  tAction action_;
};

}  // namespace nQelPellam100
