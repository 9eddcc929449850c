/*
 * Finds registers by identifier and runs operations on one or all of them. adopt supplies the
 * register table and lock records first, bind then fills the table, and initialize gives the
 * registers their starting state. Every slot of the table must be bound before the whole-map loops
 * run, since they follow the pointers unchecked. Lookups return null under a failed status, and
 * the operations by identifier then do nothing or answer with a default.
 */
#include "registers/register_map.h"

namespace nQelPellam100 {

void tRegisterMap::adopt(std::span<tRegister*> registers, std::span<tArrayLock> locks) {
  registers_ = registers;
  locks_ = locks;
  for (u32 i = 0; i < locks.size(); ++i) {
    // Numbered from 1, because 0 in a row means no lock.
    locks[i].number = i + 1;
    tStatus2 ignored;  // the map works without its locks
    locks[i].sync.open(ignored);
  }
}

void tRegisterMap::bind(const tRegisterRow& row, tRegisterPlace place, tRegister& target) {
  target.link(*this, row, place);
  registers_[place.index] = &target;
  // getLock needs the link made above. The first register bound to a record stays its `first`, so
  // the order of binding matters.
  if (tArrayLock* lock = target.getLock(); lock && !lock->first) lock->first = &target;
}

void tRegisterMap::bind(const tRegisterRow& row, iRegisterArray& array) {
  for (u32 i = 0; i < array.size(); ++i) bind(row, row.places[i], array.element(i));
  // The spare element stays out of registers_, but needs the map and row so that its operations
  // can report and answer.
  array.element(array.size()).link(*this, row, {kNoOffset, kInvalidFieldId});
}

void tRegisterMap::initialize(tStatus2& status) {
  if (status.isFatal()) return;
  // Needed because kNone and kZero do not clear the flag themselves.
  for (tRegister* entry : registers_) entry->clearDirty();
  reset(status);
}

void tRegisterMap::reset(tStatus2& status) {
  for (tRegister* entry : registers_) {
    if (status.isFatal()) return;
    entry->reset(status);
  }
}

void tRegisterMap::flushAll(tStatus2& status, bool force) {
  if (status.isFatal()) return;
  for (tRegister* entry : registers_) {
    if (entry->isPlaceholder()) continue;
    // Clean read-only registers are passed over in a forced flush, as they would report
    // kNotWritable. A clean write-through register is written only when forced.
    if (entry->isDirty() || (force && entry->isWritable())) entry->flush(status, true);
  }
  // One read-back serves all the writes of the pass.
  readStatusRegister(status);
}

inline tRegister* tRegisterMap::findEntry(u32 id, tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  if (registerIndexOf(id) < registers_.size()) return registers_[registerIndexOf(id)];
  setTStatus2(status, kBadSelector, {table_.mapSource, __LINE__});
  return nullptr;
}

inline tRegister* tRegisterMap::findRegister(u32 id, tStatus2& status) const {
  tRegister* entry = findEntry(id, status);
  if (!entry || !entry->isPlaceholder()) return entry;
  setTStatus2(status, kBadSelector, {table_.mapSource, __LINE__});
  return nullptr;
}

bool tRegisterMap::isDirty(u32 id, tStatus2& status) const {
  const tRegister* entry = findEntry(id, status);
  return entry && entry->isDirty();
}

void tRegisterMap::markDirty(u32 id, tStatus2& status) {
  if (tRegister* entry = findEntry(id, status)) entry->markDirty();
}

void tRegisterMap::clearDirty(u32 id, tStatus2& status) {
  if (tRegister* entry = findEntry(id, status)) entry->clearDirty();
}

u32 tRegisterMap::getRegisterOffset(u32 id, tStatus2& status) const {
  const tRegister* entry = findEntry(id, status);
  return entry ? entry->getOffset() : kNoOffset;
}

tRegister* tRegisterMap::getRegister(u32 id, tStatus2& status) const {
  tRegister* entry = findEntry(id, status);
  // A placeholder gives null without an error, unlike in findRegister.
  return entry && !entry->isPlaceholder() ? entry : nullptr;
}

void tRegisterMap::flushRegister(u32 id, tStatus2& status, bool force) {
  tRegister* target = findRegister(id, status);
  // A clean register is left alone without a report, even a read-only one, unless forced.
  if (target && (force || target->isDirty())) target->flush(status, true);
}

void tRegisterMap::refreshRegister(u32 id, tStatus2& status) {
  if (tRegister* target = findRegister(id, status)) target->refresh(status);
}

void tRegisterMap::setField(u32 id, u32 value, tStatus2& status) {
  if (tRegister* target = findRegister(id, status)) target->setField(fieldNumberOf(id), value, status);
}

void tRegisterMap::writeField(u32 id, u32 value, tStatus2& status, bool force) {
  // A plain index has field number 0 and so writes the whole register.
  if (tRegister* target = findRegister(id, status)) target->writeField(fieldNumberOf(id), value, status, force);
}

u32 tRegisterMap::getField(u32 id, tStatus2& status) const {
  const tRegister* target = findRegister(id, status);
  return target ? target->getField(fieldNumberOf(id), status) : tRegister::kNoValue;
}

u32 tRegisterMap::readField(u32 id, tStatus2& status) {
  tRegister* target = findRegister(id, status);
  return target ? target->readField(fieldNumberOf(id), status) : tRegister::kNoValue;
}

}  // namespace nQelPellam100
