#pragma once

#include <qel/status/codes.h>

#include "frame/sequence.h"

// A record is a struct that lists its members, in the order of the wire, in
//
//     static void fields(auto& self, auto& visit) { visit(self.first, self.second); }
//
// Reading, writing and the container check all follow from that list; its defaults are its member initialisers.

namespace nQelPellam100 {

/// Anything that keeps a flag for a lost allocation: a sequence, a string, an identifier with a name.
template <class T>
concept tFlagged = requires(const T& value) { value.hasFailed(); };

namespace detail {
struct tOwnFailureVisitor {
  bool found = false;
  void operator()(const auto&... members) { found = (found || ... || isFlagged(members)); }

  template <class T>
  static bool isFlagged([[maybe_unused]] const T& member) {
    if constexpr (tFlagged<T>) return member.hasFailed();
    return false;
  }
};
}  // namespace detail

template <class T>
concept tWireRecord = requires(const T& record, detail::tOwnFailureVisitor& visit) { T::fields(record, visit); };

/// Whether one of the record's own containers lost an allocation. Those of a nested record are that record's business.
template <tWireRecord T>
bool hasOwnFailure(const T& record) {
  detail::tOwnFailureVisitor visit;
  T::fields(record, visit);
  return visit.found;
}

/// The container check: kMemoryFull, without an origin, when the record has a failure of its own.
void checkContainers(const tWireRecord auto& record, i32& status) {
  if (hasOwnFailure(record)) setStatusWord(status, kMemoryFull);
}

void checkContainers(const tWireRecord auto& record, tStatus2& status) { checkContainers(record, status.word()); }

template <class tWire, class T>
struct tOnWire {
  T& value;
};

/// In a field list: an integer that travels with another width than it is stored with.
template <class tWire, class T>
tOnWire<tWire, T> onWire(T& value) {
  return {value};
}

template <class T>
struct tUntilError {
  T& sequence;
  bool hasFailed() const { return sequence.hasFailed(); }
};

/// In a field list: a sequence whose read stops at the first error instead of filling up to the announced count.
template <class T>
tUntilError<T> untilError(T& sequence) {
  return {sequence};
}

template <class T>
struct tCheckedInPlace {
  T& sequence;
};

/// In a field list: a sequence that its owner's check passes by. It checks itself when its turn on the wire comes.
template <class T>
tCheckedInPlace<T> checkedInPlace(T& sequence) {
  return {sequence};
}

}  // namespace nQelPellam100
