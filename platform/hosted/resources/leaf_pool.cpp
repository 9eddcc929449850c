/*
 * Records which tasks have reserved a leaf pool, while the derived class decides in reserve and
 * release whether to grant it. Each grant adds one tReservation to a linked list, and
 * heldReservations counts them over all leaf pools. The list has no lock of its own, so callers
 * must not change one leaf from two threads at once.
 */
#include <qel/hrt/memory.h>
#include <qel/resources/resource_pool.h>
#include "platform/hosted/status/report.h"

#include <atomic>
#include <new>
#include <utility>

#include "platform/hosted/resources/global_pool.h"

template struct nQelLisk100::tClassWord<nQelRokkel100::iResourcePool>;
template struct nQelLisk100::tClassWord<nQelRokkel100::iLeafResourcePool>;

namespace nQelRokkel100 {

// Atomic, because leaf pools that share no lock all change it.
static std::atomic<size_t> heldReservations = 0;

struct iLeafResourcePool::tReservation {
  static void free(tReservation* reservation) {
    --heldReservations;
    _memDelete(reservation);
  }

  const iRuntimeFacade* task;
  tReservation* next;
};

// Frees the records without calling release, as the derived part of the object is gone by now.
iLeafResourcePool::~iLeafResourcePool() {
  while (reservations_) tReservation::free(std::exchange(reservations_, reservations_->next));
}

void iLeafResourcePool::addResource(const iResourceIdentifier&, iResourcePool*, tStatus2& status) {
  hosted::report(status, kNotSupported);
}

void iLeafResourcePool::removeResource(const iResourceIdentifier&, tStatus2& status) {
  hosted::report(status, kNotSupported);
}

iResourcePool* iLeafResourcePool::reserveResource(iResourceIdentifier& identifier, iRuntimeFacade* task,
                                                  tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // The record comes first, so that a grant never has to be taken back.
  void* record = _memNewUsingCRT(sizeof(tReservation), kContainerAllocation, &status.word());
  if (!record || !reserve(&identifier, status)) {
    _memDelete(record);
    return nullptr;
  }
  reservations_ = ::new (record) tReservation{task, reservations_};
  ++heldReservations;
  return this;
}

void iLeafResourcePool::releaseResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) {
  // link points at the pointer that leads to the record, so the first record is unlinked like the
  // others. The task's newest reservation is found first, and its record stays if release fails,
  // so the task still holds it.
  tReservation** link = &reservations_;
  while (*link && (*link)->task != task) link = &(*link)->next;
  if (!*link) hosted::report(status, kResourceNotReserved);
  if (status.isFatal()) return;
  release(&identifier, status);
  if (status.isNotFatal()) tReservation::free(std::exchange(*link, (*link)->next));
}

bool iLeafResourcePool::isEmpty(tStatus2&) const { return reservations_ == nullptr; }

}  // namespace nQelRokkel100

std::size_t hosted::heldReservationCount() { return nQelRokkel100::heldReservations; }
