#include "storage/flash/erased_ranges.h"

#include <algorithm>

namespace nQelPellam100 {

constexpr char kSource[] = "tErasedRanges";

bool tErasedRanges::contains(tRange range) const {
  return std::ranges::any_of(ranges_,
                             [&](tRange known) { return known.start <= range.start && range.end <= known.end; });
}

void tErasedRanges::addErased(tRange range, tStatus2& status) {
  if (status.isNotFatal()) record(takeOverlapping(range), status);
}

void tErasedRanges::removeErased(tRange range, tStatus2& status) {
  if (status.isFatal()) return;
  const tRange taken = takeOverlapping(range);
  record({taken.start, range.start}, status);
  record({range.end, taken.end}, status);
}

tErasedRanges::tRange tErasedRanges::takeOverlapping(tRange range) {
  tRange grown = range;
  for (tRange* known = ranges_.begin(); known != ranges_.end();) {
    if (known->start < range.end && range.start < known->end) {
      grown = {std::min(grown.start, known->start), std::max(grown.end, known->end)};
      known = ranges_.erase(known);
    } else {
      ++known;
    }
  }
  return grown;
}

void tErasedRanges::record(tRange range, tStatus2& status) {
  if (range.start < range.end && !ranges_.append(range)) setTStatus2(status, kMemoryFull, {kSource, __LINE__});
}

}  // namespace nQelPellam100
