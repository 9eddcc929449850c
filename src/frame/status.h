#pragma once

#include <qel/status/status2.h>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Runs a step that must happen even after a failure: it gets a fresh status, which is merged afterwards.
template <class tStep>
void runMerged(tStatus2& status, tStep&& step) {
  tStatus2 own;
  step(own);
  status.merge(own);
}

}  // namespace nQelPellam100
