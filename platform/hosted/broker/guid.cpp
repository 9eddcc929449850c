/*
 * Clones a GUID and carries it through a writer and reader as 32-bit words; both directions must
 * walk the array in the same order.
 */
#include <qel/broker/guid.h>
#include <qel/broker/reader.h>
#include <qel/broker/writer.h>

#include "platform/hosted/broker/library_class.h"

namespace nQelLisk100 {

template struct tClassWord<tGUID>;

static const hosted::tLibraryClass<tGUID> kGUIDClass("nQelLisk100::tGUID");

iCloneable* tGUID::clone(i32& status) const { return hosted::cloneObject(*this, status); }

void tGUID::writeExternal(iObjectWriter& writer, i32& status) const {
  for (const u32 word : words_) writer.writeU32(word, status);
}

void tGUID::readExternal(iObjectReader& reader, i32& status) {
  // On a failed status the old words stay.
  if (status < 0) return;
  for (u32& word : words_) word = reader.readU32(status);
}

}  // namespace nQelLisk100
