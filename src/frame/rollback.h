#pragma once

#include <functional>
#include <iterator>

#include "frame/status.h"

// Walks over parts that go up together and come down together. A step is a member function of the parts, or anything
// that takes a part and a status: `forwardWithRollback(modules, &iTaskSteps::arm, &iTaskSteps::disarm, status)`.
// Neither walk starts under an error.
namespace nQelPellam100 {

/// Runs a step whose failure must not hide the one that made it necessary.
template <class tStep>
void runDiscarded(tStep&& step) {
  tStatus2 discarded;
  step(discarded);
}

/// All or nothing: first to last, and at the first error `undo` on the parts before the failing one, in reverse.
template <class tParts, class tStep, class tUndo>
void forwardWithRollback(tParts&& parts, tStep step, tUndo undo, tStatus2& status) {
  if (status.isFatal()) return;
  const auto first = std::begin(parts);
  for (auto part = first; part != std::end(parts); ++part) {
    std::invoke(step, *part, status);
    if (status.isNotFatal()) continue;
    while (part != first) runDiscarded([&](tStatus2& own) { std::invoke(undo, *--part, own); });
    return;
  }
}

/// Every part, last to first, whatever happens to the others.
template <class tParts, class tStep>
void reverseWithMerge(tParts&& parts, tStep step, tStatus2& status) {
  if (status.isFatal()) return;
  for (auto part = std::end(parts); part != std::begin(parts);) {
    runMerged(status, [&](tStatus2& own) { std::invoke(step, *--part, own); });
  }
}

}  // namespace nQelPellam100
