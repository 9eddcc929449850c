#include "registers/by_id/block_map.h"

#include <algorithm>

#include "registers/by_id/lookup.h"

namespace nQelPellam100 {
namespace {

tRegisterRecord* asShadowed(tRecord* record) {
  return record->getRow().isShadowed() ? static_cast<tRegisterRecord*>(record) : nullptr;
}

}  // namespace

/// What an operation asks of a register, and which of the table's lines are its own.
struct tBlockMap::tOperation {
  bool serves(const tIdMatch& match) const {
    if (!match.row) return false;
    if (needsShadow && !match.row->isShadowed()) return false;
    if (writes && !match.row->isWritable()) return false;
    return !reads || (match.row->isReadable() && !(match.field && match.field->isWriteOnly));
  }

  u16 tOperationLines::*line;
  bool needsShadow = false;
  bool reads = false;
  bool writes = false;
};

/// The record and the field that an operation acts on; neither after a refusal.
struct tBlockMap::tTarget {
  u32 encode(u64 value) const { return field.isBoolean ? value != 0 : static_cast<u32>(value); }

  tRegisterRecord* shadowed = nullptr;
  tDirectRegisterRecord* direct = nullptr;
  tRecordField field{};
  bool isUnknown = false;
};

tBlockMap::tTarget tBlockMap::resolve(const tOperation& operation, u32 id, u32 index, tStatus2& status) const {
  if (status.isFatal()) return {};
  const tIdMatch match = lookUp(table_, {id}, index);
  if (!operation.serves(match)) {
    setTStatus2(status, kInvalidParameter, {table_.source, table_.unknownLines.*operation.line});
    return {.isUnknown = true};
  }

  const tRecordRow& row = *match.row;
  if (match.element >= row.places.size()) {
    const u32 steps = match.field ? static_cast<u32>(match.field - row.fields.data()) + 1 : 0;
    setTStatus2(status, kInaccessible,
                {table_.source, row.lines.element.*operation.line + steps * tRowLines::kFieldStep});
    return {};
  }

  tRecord* record = records_[row.places[match.element].index];
  return {.shadowed = asShadowed(record),
          .direct = row.isShadowed() ? nullptr : static_cast<tDirectRegisterRecord*>(record),
          .field = match.field ? *match.field : tRecordField{.bits = row.allBits()}};
}

void tBlockMap::getField(u32 id, u64& value, tStatus2& status, u32 index) {
  const tTarget target = resolve({.line = &tOperationLines::get, .needsShadow = true}, id, index, status);
  if (target.shadowed) value = target.shadowed->getBits(target.field.bits);
  if (target.isUnknown) value = 0;
}

void tBlockMap::setField(u32 id, u64 value, tStatus2& status, u32 index) {
  const tTarget target =
      resolve({.line = &tOperationLines::set, .needsShadow = true, .writes = true}, id, index, status);
  if (target.shadowed) target.shadowed->setBits(target.field.bits, target.encode(value), status);
}

void tBlockMap::readField(u32 id, u64& value, tStatus2& status, u32 index) {
  const tTarget target = resolve({.line = &tOperationLines::read, .reads = true}, id, index, status);
  if (target.shadowed) value = target.shadowed->readBits(target.field.bits, status);
  if (target.direct) value = target.direct->readDirectBits(target.field.bits, status);
  if (target.isUnknown) value = 0;
}

void tBlockMap::writeField(u32 id, u64 value, bool force, tStatus2& status, u32 index) {
  const tTarget target = resolve({.line = &tOperationLines::write, .writes = true}, id, index, status);
  if (target.shadowed) target.shadowed->writeBits(target.field.bits, target.encode(value), status, force);
  if (target.direct) target.direct->writeDirectBits(target.field.bits, target.encode(value), status);
}

void tBlockMap::flushRegister(u32 id, bool force, tStatus2& status, u32 index) {
  const tTarget target =
      resolve({.line = &tOperationLines::flush, .writes = true}, id | tAccessId::kWholeRegister, index, status);
  if (target.shadowed) target.shadowed->flush(status, force);
}

void tBlockMap::refreshRegister(u32 id, tStatus2& status, u32 index) {
  const tTarget target = resolve({.line = &tOperationLines::refresh, .needsShadow = true, .reads = true},
                                 id | tAccessId::kWholeRegister, index, status);
  if (target.shadowed) target.shadowed->refresh(status);
}

void tBlockMap::getFieldLayout(u32 id, u32& count, u32* kinds, u64* masks, tStatus2& status) {
  if (status.isFatal()) return;
  const tIdMatch match = lookUp(table_, {id | tAccessId::kWholeRegister}, 0);
  if (!match.row) {
    setTStatus2(status, kUnsupportedOperation, {table_.source, table_.unknownLines.layout});
    count = 0;
    return;
  }

  const tRecordRow& row = *match.row;
  const auto isListed = [&](const tRecordField& field) { return !(match.isReadLayout && field.isWriteOnly); };
  if (count < static_cast<u32>(std::ranges::count_if(row.fields, isListed))) {
    setTStatus2(status, kBufferTooSmall, {table_.source, match.isReadLayout ? row.lines.readLayout : row.lines.layout});
    return;
  }
  count = 0;
  for (const tRecordField& field : row.fields) {
    if (!isListed(field)) continue;
    kinds[count] = field.kind();
    masks[count++] = field.bits.mask;
  }
}

void tBlockMap::flushAll(bool force, tStatus2& status) {
  if (status.isFatal()) return;
  for (tRecord* record : records_) {
    tRegisterRecord* shadowed = asShadowed(record);
    if (!shadowed || !shadowed->getRow().isWritable()) continue;
    runMerged(status, [&](tStatus2& step) { shadowed->flush(step, force); });
  }
}

void tBlockMap::refreshAll(tStatus2& status) {
  if (status.isFatal()) return;
  for (tRecord* record : records_) {
    tRegisterRecord* shadowed = asShadowed(record);
    if (!shadowed || !shadowed->getRow().isReadable()) continue;
    runMerged(status, [&](tStatus2& step) { shadowed->refresh(step); });
  }
}

void tBlockMap::markAllDirty() {
  for (tRecord* record : records_) {
    if (tRegisterRecord* shadowed = asShadowed(record)) shadowed->markDirty();
  }
}

void tBlockMap::relocate() {
  for (const tRecordRow& row : table_.rows) {
    for (const tRegisterPlace& place : row.places) {
      tRecord* record = records_[place.index];
      record->address_ = window.addressOf(place.offset);
      record->accessible_ = window.contains(place.offset);
      if (tRegisterRecord* shadowed = asShadowed(record)) shadowed->reset();
    }
  }
}

void tBlockMap::bind(const tRecordRow& row, tRecord& record, u32 element) {
  record.owner_ = this;
  record.row_ = &row;
  records_[row.places[element].index] = &record;
}

}  // namespace nQelPellam100
