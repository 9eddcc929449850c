#include "supervisors/identifiers/set_exclusive_identifier.h"

#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include "frame/class_instances.h"

namespace nQelBaskel100 {

void tSetExclusiveIdentifier::setSets(std::initializer_list<u32> sets, tStatus2& status) {
  if (status.isFatal()) return;
  sets_.assign(sets);
  if (hasFailed()) setStatusCode(status, kMemoryFull);
}

u32 tSetExclusiveIdentifier::getHashCode() const {
  u32 hash = 0;
  for (const u32 index : sets_) hash |= 1U << (index % 32);
  return hash;
}

bool tSetExclusiveIdentifier::equalTo(const iResourceIdentifier* other) const {
  const auto* same = objectCast<tSetExclusiveIdentifier>(other);
  return same && same->owner_ == owner_ && same->sets_ == sets_;
}

// An empty list is always granted, so a copy that lost its list must not get out.
iCloneable* tSetExclusiveIdentifier::clone(i32& status) const {
  tSetExclusiveIdentifier* copy = cloneObject(*this, status);
  if (!copy || (!hasFailed() && !copy->hasFailed())) return copy;
  setStatusWord(status, kMemoryFull);
  discardInstance(copy, status);
  return nullptr;
}

void tSetExclusiveIdentifier::writeExternal(iObjectWriter& writer, i32& status) const {
  if (hasFailed()) setStatusWord(status, kMemoryFull);
  writer.writeI32(owner_, status);
  writer.writeU32(static_cast<u32>(sets_.size()), status);
  for (const u32 index : sets_) writer.writeU32(index, status);
}

// The count is the peer's word, so the list grows only with what really arrives.
void tSetExclusiveIdentifier::readExternal(iObjectReader& reader, i32& status) {
  if (status < 0) return;
  owner_ = reader.readI32(status);
  sets_.clear();
  i32 step = kSuccess;
  for (u32 count = reader.readU32(status); count > 0 && step == kSuccess; --count) {
    const u32 index = reader.readU32(step);
    if (step == kSuccess && !sets_.append(index)) step = kMemoryFull;
  }
  setStatusWord(status, step);
}

}  // namespace nQelBaskel100
