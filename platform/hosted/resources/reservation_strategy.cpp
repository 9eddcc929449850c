/*
 * Decides whether a resource can be reserved, either as a whole or by the bits of a mask. Both
 * strategies look for a conflict first and change their state only while the status is free of
 * errors, so a refused call alters nothing.
 */
#include <qel/resources/identifiers.h>
#include <qel/resources/reservation_strategy.h>
#include "platform/hosted/status/report.h"

namespace nQelRokkel100 {
namespace {

u32 maskOf(const iResourceIdentifier* identifier) {
  const auto* masked = objectCast<tMaskedIdentifier>(identifier);
  // An identifier without a mask claims all 32 bits and so conflicts with any bit held.
  return masked ? masked->getMask() : ~u32{0};
}

}  // namespace

bool tExclusiveReservationStrategy::reserve(iResourceIdentifier*, tStatus2& status) {
  if (state_ != 0) hosted::report(status, kResourceReserved);
  if (status.isFatal()) return false;
  state_ = 1;
  return true;
}

void tExclusiveReservationStrategy::release(iResourceIdentifier*, tStatus2& status) {
  if (state_ == 0) hosted::report(status, kResourceNotReserved);
  if (status.isNotFatal()) state_ = 0;
}

bool tMaskedReservationStrategy::reserve(iResourceIdentifier* identifier, tStatus2& status) {
  const u32 mask = maskOf(identifier);
  // With held_ at 0x3, a mask of 0x6 shares bit 1 and is refused, while 0x4 is granted and makes
  // held_ 0x7.
  if ((mask & held_) != 0) hosted::report(status, kResourceReserved);
  if (status.isFatal()) return false;
  held_ |= mask;
  ++count_;
  return true;
}

void tMaskedReservationStrategy::release(iResourceIdentifier* identifier, tStatus2& status) {
  const u32 mask = maskOf(identifier);
  // A mask of zero passes the bit test, so count_ needs its own test or it would wrap below zero.
  if (count_ == 0 || (mask & ~held_) != 0) hosted::report(status, kResourceNotReserved);
  if (status.isFatal()) return;
  held_ &= ~mask;
  --count_;
}

}  // namespace nQelRokkel100
