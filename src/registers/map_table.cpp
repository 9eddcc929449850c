/*
 * Turns a register-access identifier into a map's own field identifier by searching the rows for
 * the offset, then the row's fields for the lowest bit.
 */
#include "registers/map_table.h"

#include <optional>

#include "registers/identifiers.h"

namespace nQelPellam100 {
namespace {

std::optional<u32> findField(const tRegisterRow& row, tAccessId id) {
  // In the identifier of a whole register, only the selector's first bit is free to vary.
  if (id.isWholeRegister()) return id.lowestBit() <= 1 ? std::optional<u32>(0) : std::nullopt;
  for (u32 field = 1; field < row.fields.size(); ++field) {
    if (!row.fields[field].empty() && row.fields[field].shift == id.lowestBit()) return field;
  }
  return std::nullopt;
}

}  // namespace

u32 tMapTable::translateFieldId(u32 id, tStatus2& status) const {
  const tAccessId access{id};
  for (const tRegisterRow& row : rows) {
    // A read-write row counts as writable, so only an identifier without the read-view bit reaches
    // it.
    if (row.isWritable() == access.isReadView()) continue;
    for (const tRegisterPlace& place : row.places) {
      if (place.offset != access.key()) continue;
      // A row without the field does not end the search. Index 5 and field 33 combine to
      // 0x0C000005.
      if (const auto field = findField(row, access)) return makeFieldId(place.index, *field);
    }
  }
  setTStatus2(status, kBadSelector, {registerSource, __LINE__});
  return kInvalidFieldId;
}

}  // namespace nQelPellam100
