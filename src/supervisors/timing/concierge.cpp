/*
 * Keeps two fixed slots, one for the kernel transfer and one for the mapped I/O window. Reserving,
 * getting and releasing each start with find, which turns the identifier's name into a slot; a
 * null slot ends the call with the error already in the status. The slot's resource pointer tells
 * whether it is held, and its own copy of the identifier is what release hands to the pool.
 */
#include "supervisors/timing/concierge.h"
#include "frame/class_instances.h"

#include <qel/krx9/resource_names.h>

#include <memory>

#include "frame/sequence.h"
#include "supervisors/reservation/auto_resource_reserver.h"

namespace nQelVarnel100 {

namespace {
constexpr char kSource[] = "tConcierge";
}  // namespace
namespace {

template <class tResource>
iResourcePool* reserveAs(tGeneralIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) {
  tResource* resource = nullptr;
  const tAutoResourceReserver<tResource> reserver(resource, identifier, task, status);
  return resource;
}

}  // namespace

void tConcierge::reserve(const iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) {
  tHeld* const held = find(identifier, kBadState, 163, status);
  if (held == nullptr) return;
  if (held->resource != nullptr) {
    setTStatus2(status, kResourceReserved, {source_, __LINE__});
    return;
  }

  // Built anew, so that a name that was lost once does not stay lost.
  std::destroy_at(&held->identifier);
  // The cast can be dereferenced because find has already accepted the identifier as a
  // tGeneralIdentifier.
  std::construct_at(&held->identifier, *objectCast<tGeneralIdentifier>(&identifier));
  reportFailure(held->identifier, status, {kSource, __LINE__});
  // The slot's address picks the resource class, as find returns one of just two slots.
  held->resource = held == &kernelTransfer_ ? reserveAs<iKernelTransferResource>(held->identifier, task, status)
                                            : reserveAs<iMappedIOResource>(held->identifier, task, status);
}

iResourcePool* tConcierge::get(const iResourceIdentifier& identifier, tStatus2& status) {
  const tHeld* const held = find(identifier, kBadSelector, 237, status);
  if (held == nullptr) return nullptr;
  if (held->resource == nullptr) setTStatus2(status, kResourceNotReserved, {source_, held->getLine});
  return held->resource;
}

void tConcierge::release(const iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) {
  tHeld* const held = find(identifier, kBadState, 204, status);
  if (held == nullptr) return;
  // The slot is emptied before the pool is called, so it can be reserved again even if the release
  // fails.
  if (std::exchange(held->resource, nullptr) != nullptr) {
    releaseToPool(held->identifier, task, status);
  } else {
    setTStatus2(status, kResourceNotReserved, {source_, held->releaseLine});
  }
}

tConcierge::tHeld* tConcierge::find(const iResourceIdentifier& identifier, i32 refusal, u32 line, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const tGeneralIdentifier* const general = checkedCast<tGeneralIdentifier>(&identifier, status);
  if (general == nullptr) return nullptr;
  const std::string_view name = general->getName().view();
  if (name == nPimbrelResourceNames::kKernelTransferResourceName) return &kernelTransfer_;
  if (name == nResourceNames::kSubsystemWithStreamCircuitMappedIO) return &mappedIO_;
  // The caller chooses the error: an unknown name gives kBadSelector with 237 from get, but
  // kBadState with 163 from reserve.
  setTStatus2(status, refusal, {source_, line});
  return nullptr;
}

}  // namespace nQelVarnel100
