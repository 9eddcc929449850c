#pragma once

#include "frame/sequence.h"

namespace nQelPellam100 {

/// Takes over a list of a task's settings, whatever the status holds. A lost allocation, the source's or the copy's, is
/// kMemoryFull. It does not outlive the next copy, for a primitive serves many tasks.
template <class T>
void copySettingsList(tSequence<T>& target, const tSequence<T>& source, tStatus2& status, const tOrigin& origin) {
  tSequence<T> copy(source);
  reportFailure(copy, status, origin);
  target.swap(copy);
}

/// The same for a list with one register for each element. A longer one is kBadState and leaves the target alone.
template <class T>
void copySettingsList(tSequence<T>& target, const tSequence<T>& source, size_t capacity, const tOrigin& tooLong,
                      tStatus2& status, const tOrigin& origin) {
  if (source.size() > capacity) {
    setTStatus2(status, kBadState, tooLong);
    return;
  }
  copySettingsList(target, source, status, origin);
}

}  // namespace nQelPellam100
