#include "supervisors/reservation/interchangeable_pool.h"

#include "frame/rollback.h"
#include "supervisors/identifiers/mutable_number_identifier.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tInterchangeableResourcePool";
constexpr i32 kAnyGroup = tGroupedInterchangeableResourceSelector::kAnyGroup;
static_assert(kAnyGroup == tMutableNumberIdentifier::kAnyIndex);

}  // namespace

void tInterchangeableResourcePool::addSubPool(iLeafResourcePool* subPool, tStatus2& status) {
  if (status.isNotFatal() && !subPools_.append(subPool)) setStatusCode(status, kMemoryFull);
}

iResourcePool* tInterchangeableResourcePool::reserveResource(iResourceIdentifier& identifier, iRuntimeFacade* task,
                                                             tStatus2& status) {
  if (status.isFatal()) return nullptr;
  owner_ = task;
  iLeafResourcePool::reserveResource(identifier, task, status);
  const i32 index = status.isFatal() ? kAnyGroup : heldIndex(&identifier, status);
  owner_ = nullptr;
  return index == kAnyGroup ? nullptr : subPools_[index];
}

void tInterchangeableResourcePool::releaseResource(iResourceIdentifier& identifier, iRuntimeFacade* task,
                                                   tStatus2& status) {
  owner_ = task;
  iLeafResourcePool::releaseResource(identifier, task, status);
  owner_ = nullptr;
}

u32 tInterchangeableResourcePool::getReservationState(tStatus2& status) {
  for (iLeafResourcePool* subPool : subPools_) {
    if (subPool->getReservationState(status) != 0) return 1;
  }
  return 0;
}

bool tInterchangeableResourcePool::reserve(iResourceIdentifier* identifier, tStatus2& status) {
  auto* number = objectCast<tMutableNumberIdentifier>(identifier);
  const i32 requested = number ? number->getCurrentIndex() : kAnyGroup;
  if (!number && !selector_) setTStatus2(status, kBadSelector, {kSource, 96});
  if (requested != kAnyGroup && !exists(requested)) setTStatus2(status, kBadSelector, {kSource, 108});
  if (status.isFatal()) return false;

  const i32 granted = requested != kAnyGroup ? reserveRequested(requested, identifier, status)
                      : selector_            ? reserveSelected(identifier, status)
                                             : reserveFirstFree(identifier, status);
  if (granted == kAnyGroup) {
    setTStatus2(status, kResourceReserved, {kSource, 178});
    return false;
  }
  if (number) number->setCurrentIndex(granted);
  return true;
}

void tInterchangeableResourcePool::release(iResourceIdentifier* identifier, tStatus2& status) {
  const i32 index = heldIndex(identifier, status);
  if (index == kAnyGroup) return;
  if (selector_) runMerged(status, [&](tStatus2& step) { selector_->release(index, step); });
  runMerged(status, [&](tStatus2& step) {
    subPools_[index]->release(identifier, step);
    auto* number = objectCast<tMutableNumberIdentifier>(identifier);
    if (number && step.isNotFatal()) number->setCurrentIndex(number->getConfiguredIndex());
  });
}

i32 tInterchangeableResourcePool::reserveRequested(i32 index, iResourceIdentifier* identifier, tStatus2& status) {
  if (!subPools_[index]->reserve(identifier, status)) return kAnyGroup;
  if (selector_) selector_->select(owner_, index, status);
  if (status.isNotFatal()) return index;
  runDiscarded([&](tStatus2& step) { subPools_[index]->release(identifier, step); });
  return kAnyGroup;
}

i32 tInterchangeableResourcePool::reserveSelected(iResourceIdentifier* identifier, tStatus2& status) {
  const i32 group = selector_->select(owner_, kAnyGroup, status);
  if (status.isFatal()) return kAnyGroup;
  if (!exists(group)) {
    setTStatus2(status, kResourceReserved, {kSource, 141});
  } else if (subPools_[group]->reserve(identifier, status)) {
    return group;
  }
  runMerged(status, [&](tStatus2& step) { selector_->release(group, step); });
  return kAnyGroup;
}

i32 tInterchangeableResourcePool::reserveFirstFree(iResourceIdentifier* identifier, tStatus2& status) {
  for (i32 index = 0; exists(index) && status.isNotFatal(); ++index) {
    tStatus2 attempt;
    const bool granted = subPools_[index]->reserve(identifier, attempt);
    if (attempt.getCode() != kResourceReserved) mergeStatus(status, attempt);
    if (granted) return index;
  }
  return kAnyGroup;
}

i32 tInterchangeableResourcePool::heldIndex(const iResourceIdentifier* identifier, tStatus2& status) const {
  const auto* number = objectCast<tMutableNumberIdentifier>(identifier);
  if (!number && !selector_) {
    setTStatus2(status, kBadSelector, {kSource, 214});
    return kAnyGroup;
  }
  const i32 index = number ? number->getCurrentIndex() : selector_->lookup(owner_, status);
  if (exists(index)) return index;
  setTStatus2(status, kBadSelector, {kSource, __LINE__});
  return kAnyGroup;
}

}  // namespace nQelVarnel100
