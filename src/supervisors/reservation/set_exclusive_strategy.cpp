/*
 * Counts the reservations of each set and ties a set in use to one owner. A reservation checks all
 * the wanted sets before it changes one, and a release lowers the counts again. Both take the sets
 * from the identifier, so a release has to name the sets that were reserved.
 */
#include "supervisors/reservation/set_exclusive_strategy.h"

#include "supervisors/identifiers/set_exclusive_identifier.h"

namespace nQelBaskel100 {
namespace {

constexpr char kSource[] = "tsetexclusivereservationstrategy";

}  // namespace

tSetExclusiveReservationStrategy::tSetExclusiveReservationStrategy(u32 setCount, tStatus2& status) {
  if (status.isNotFatal() && !sets_.resize(setCount)) setStatusCode(status, kMemoryFull);
}

bool tSetExclusiveReservationStrategy::reserve(iResourceIdentifier* identifier, tStatus2& status) {
  const auto* wanted = objectCast<tSetExclusiveIdentifier>(identifier);
  // The loops below dereference the cast's result, so a null has to end as a fatal status here.
  if (!wanted) setTStatus2(status, kBadSelector, {kSource, 32});
  if (status.isFatal()) return false;

  // With a set at owner 3 and count 2, owner 3 passes and owner 5 gets kResourceReserved.
  for (const u32 index : wanted->getSets()) {
    if (index >= sets_.size()) {
      setTStatus2(status, kBadSelector, {kSource, __LINE__});
    } else if (sets_[index].count != 0 && sets_[index].owner != wanted->getOwner()) {
      setTStatus2(status, kResourceReserved, {kSource, 46});
    }
  }
  if (status.isFatal()) return false;

  // An index listed twice is counted twice, here and in release, so the two stay balanced.
  for (const u32 index : wanted->getSets()) {
    sets_[index].owner = wanted->getOwner();
    ++sets_[index].count;
  }
  return true;
}

void tSetExclusiveReservationStrategy::release(iResourceIdentifier* identifier, tStatus2& status) {
  const auto* held = objectCast<tSetExclusiveIdentifier>(identifier);
  if (!held) {
    setTStatus2(status, kBadSelector, {kSource, 66});
    return;
  }
  for (const u32 index : held->getSets()) {
    // The test for zero keeps the unsigned count from wrapping around.
    if (index < sets_.size() && sets_[index].count != 0) --sets_[index].count;
  }
}

u32 tSetExclusiveReservationStrategy::getReservationCount() const {
  u32 count = 0;
  for (const tSet& set : sets_) count += set.count;
  return count;
}

}  // namespace nQelBaskel100
