/*
 * Reserves a resource from the global pool through a copy of the configured identifier chain and
 * keeps the primitive found in it. The reservation is built in a local record and moved into held_
 * only once it has a primitive, so held_ does not see a half-made one. Release then uses the
 * identifier and task kept in that record.
 */
#include "supervisors/reservation/singular_reserver.h"

#include "frame/rollback.h"
#include "supervisors/identifiers/mutable_number_identifier.h"

namespace nQelBaskel100 {
namespace {

constexpr char kSource[] = "tSingularReserver";
constexpr i32 kNoPrimitive = -1;

tOwned<iResourceIdentifier> copyOf(const iResourceIdentifier* identifier, tStatus2& status) {
  // A missing next identifier is no error: null in gives null out.
  if (!identifier || status.isFatal()) return nullptr;
  return tOwned<iResourceIdentifier>(objectCast<iResourceIdentifier>(identifier->clone(status.word())));
}

}  // namespace

void tPoolReserver::reserve(tStatus2& status) {
  if (!identifier_) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (status.isFatal()) return;
  unreserve(status);
  if (status.isFatal()) return;
  tResourcePool* pool = tResourcePool::instance(status);
  if (!pool || status.isFatal()) return;

  tReservation wanted{copyOf(identifier_, status), copyOf(identifier_->getNextIdentifier(), status), runtimeFacade_};
  if (status.isFatal()) return;
  // Links the copies to each other, so that an index written into the next identifier is found by
  // getGrantedIndex in held_.next.
  wanted.identifier->setNextIdentifier(wanted.next.get(), status);
  iResourcePool* resource = pool->reserveResource(*wanted.identifier, wanted.task, status);
  if (!resource) setTStatus2(status, kNoPrimitive, {kSource, 94});
  if (status.isFatal()) return;

  wanted.primitive = primitiveOf(*resource, status);
  if (wanted.primitive) {
    held_ = std::move(wanted);
    return;
  }
  setTStatus2(status, kNoPrimitive, {kSource, 94});
  // The pool did grant the resource, so it goes back under a status of its own, and the caller
  // keeps the error recorded above.
  runDiscarded([&](tStatus2& step) { releaseToPool(*wanted.identifier, wanted.task, step); });
}

void tPoolReserver::unreserve(tStatus2& status) {
  // The primitive marks a held reservation, so a repeated call does nothing.
  if (status.isFatal() || !held_.primitive) return;
  releaseToPool(*held_.identifier, held_.task, status);
  // Cleared even when the release failed, so that the same reservation is not returned twice.
  held_ = {};
}

i32 tPoolReserver::getGrantedIndex() const {
  using nQelVarnel100::tMutableNumberIdentifier;
  const auto* number = objectCast<tMutableNumberIdentifier>(held_.next.get());
  return number ? number->getCurrentIndex() : tMutableNumberIdentifier::kAnyIndex;
}

void releaseToPool(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) {
  runMerged(status, [&](tStatus2& step) {
    if (tResourcePool* pool = tResourcePool::instance(step)) pool->releaseResource(identifier, task, step);
  });
}

}  // namespace nQelBaskel100
