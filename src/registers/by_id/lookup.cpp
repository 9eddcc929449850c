#include "registers/by_id/lookup.h"

#include <algorithm>
#include <optional>

namespace nQelPellam100 {
namespace {

std::optional<u32> findElement(tIdFamily family, const tRecordRow& row, u32 key, u32 index) {
  if (family == tIdFamily::kKeyed) {
    if (row.key != key) return std::nullopt;
    return row.isArray ? index : 0;
  }
  const auto place = std::ranges::find(row.places, key, &tRegisterPlace::offset);
  if (place == row.places.end()) return std::nullopt;
  return static_cast<u32>(place - row.places.begin());
}

/// Keys tell views apart by themselves, so there only the fields of a read view carry its bit.
bool hasReadViewBit(tIdFamily family, const tRecordRow& row, tAccessId id) {
  return !row.isWritable() && (family == tIdFamily::kOffset || !id.isWholeRegister());
}

bool hasReadLayout(const tRecordRow& row) { return std::ranges::any_of(row.fields, &tRecordField::isWriteOnly); }

}  // namespace

tIdMatch lookUp(const tBlockTable& table, tAccessId id, u32 index) {
  for (const tRecordRow& row : table.rows) {
    const std::optional<u32> element = findElement(table.family, row, id.key(), index);
    if (!element) continue;

    const bool isReadLayout = id.isWholeRegister() && id.isReadView() && hasReadLayout(row);
    if (!isReadLayout && id.isReadView() != hasReadViewBit(table.family, row, id)) continue;
    if (id.isWholeRegister()) return {.row = &row, .element = *element, .isReadLayout = isReadLayout};

    for (const tRecordField& field : row.fields) {
      if (field.bits.shift == id.lowestBit()) return {.row = &row, .field = &field, .element = *element};
    }
  }
  return {};
}

}  // namespace nQelPellam100
