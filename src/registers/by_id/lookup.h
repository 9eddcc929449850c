#pragma once

#include "registers/by_id/block_table.h"
#include "registers/identifiers.h"

namespace nQelPellam100 {

/// What an identifier names in a table.
struct tIdMatch {
  const tRecordRow* row = nullptr;      // null for an unknown identifier
  const tRecordField* field = nullptr;  // null for the whole register
  u32 element = 0;                      // may lie beyond the row's count
  bool isReadLayout = false;            // the second identifier of a register with write-only fields
};

tIdMatch lookUp(const tBlockTable& table, tAccessId id, u32 index);

}  // namespace nQelPellam100
