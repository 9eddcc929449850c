/*
 * Holds a bounded list of report items, each a kind with a property identifier, that adds detail
 * to a status. On the wire it is the count followed by that many pairs.
 */
#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include <qel/status/description.h>
#include "platform/hosted/status/report.h"

#include <cstdio>

#include "platform/hosted/broker/library_class.h"

template struct nQelLisk100::tClassWord<nQelSarvo100::tStatus2Description>;

namespace nQelSarvo100 {

using namespace nQelLisk100;

static const hosted::tLibraryClass<tStatus2Description> kDescriptionClass("nQelSarvo100::tStatus2Description");

void tStatus2Description::addReportItem(u32 kind, const tPropertyIDReportable& item, tStatus2& status) {
  if (count_ == kMaxItems) hosted::report(status, kMemoryFull);
  if (status.isFatal()) return;
  items_[count_++] = {kind, item.getPropertyID()};
}

void tStatus2Description::toString(char* buffer, size_t size) const {
  if (size == 0) return;
  buffer[0] = '\0';
  size_t used = 0;
  for (const tReportItem& item : getItems()) {
    // snprintf returns the length it needed, not what it wrote. With size 8, "item 1: 0x5" makes
    // used 11, and stopping here keeps size - used from wrapping.
    if (used >= size) break;
    used += std::snprintf(buffer + used, size - used, "%sitem %u: 0x%X", used ? ", " : "", item.kind, item.value);
  }
}

iCloneable* tStatus2Description::clone(i32& status) const { return hosted::cloneObject(*this, status); }

void tStatus2Description::writeExternal(iObjectWriter& writer, i32& status) const {
  writer.writeU32(count_, status);
  for (const tReportItem& item : getItems()) {
    writer.writeU32(item.kind, status);
    writer.writeU32(item.value, status);
  }
}

void tStatus2Description::readExternal(iObjectReader& reader, i32& status) {
  const u32 count = reader.readU32(status);
  // Checked before items_ is touched, so a count that is too large leaves the old items in place.
  if (count > kMaxItems) hosted::setWord(status, kBadCount);
  if (status < 0) return;
  // Braces evaluate from left to right, so the kind is read before the value, as writeExternal
  // wrote them.
  for (count_ = 0; count_ < count; ++count_) items_[count_] = {reader.readU32(status), reader.readU32(status)};
}

}  // namespace nQelSarvo100
