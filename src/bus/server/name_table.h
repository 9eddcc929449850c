#pragma once

#include <qel/broker/string.h>

#include <algorithm>

#include "frame/sequence.h"
#include "frame/version.h"

namespace nQelPellam100 {

/// The file word of the server's errors.
inline constexpr char kServerSource[] = "tregimarshal";

/// The versions of a published object that a tool may have been built for.
struct tVersionRange {
  tRegiVersion current;
  tRegiVersion oldestCompatible;
};

/// The published objects of one kind, in the byte order of their names. `tPointer` decides whether it owns them. Once
/// the table has failed to grow, every change and every listing reports kMemoryFull until it is reset.
template <class tPointer>
class tNameTable {
 public:
  struct tEntry {
    tString name;
    tPointer object;
    tVersionRange versions;
  };

  void insert(std::string_view name, tPointer object, const tVersionRange& versions, i32 nameTaken, tStatus2& status) {
    if (status.isFatal()) return;
    const bool taken = find(name) != nullptr;
    if (!taken) {
      tEntry entry{tString(name), std::move(object), versions};
      reportFailure(entry.name, status, {kServerSource, __LINE__});
      if (status.isNotFatal()) entries_.insert(placeOf(name), std::move(entry));
    }
    reportFailure(entries_, status, {kServerSource, __LINE__});
    if (taken) setTStatus2(status, nameTaken, {kServerSource, __LINE__});
  }

  const tEntry* find(std::string_view name) const {
    const tEntry* place = placeOf(name);
    return place != end() && place->name == name ? place : nullptr;
  }

  /// The names, with a tab between each two.
  void listNames(tString& text, tStatus2& status) const {
    reportFailure(entries_, status, {kServerSource, __LINE__});
    if (status.isFatal()) return;
    text.clear();
    for (const tEntry& entry : entries_) {
      if (&entry != begin()) text.append('\t');
      text.append(entry.name.view());
    }
    reportFailure(text, status, {kServerSource, __LINE__});
  }

  /// Whatever the status holds.
  void clear(tStatus2& status) {
    entries_.clear();
    reportFailure(entries_, status, {kServerSource, __LINE__});
  }

  /// Also frees the storage and forgets a failure to grow.
  void reset(tStatus2& status) {
    clear(status);
    tSequence<tEntry>().swap(entries_);
  }

  const tEntry* begin() const { return entries_.begin(); }
  const tEntry* end() const { return entries_.end(); }

 private:
  const tEntry* placeOf(std::string_view name) const {
    return std::partition_point(begin(), end(), [name](const tEntry& entry) { return entry.name.view() < name; });
  }

  tSequence<tEntry> entries_;
};

}  // namespace nQelPellam100
