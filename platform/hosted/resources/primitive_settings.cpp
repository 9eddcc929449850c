/*
 * Holds a runtime primitive identifier whose wire form is that single 32-bit word.
 */
#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include <qel/resources/primitive_settings.h>

template struct nQelLisk100::tClassWord<nQelRokkel100::iPrimitiveSettings>;
template struct nQelLisk100::tClassWord<nQelRokkel100::tPrimitiveSettings>;

namespace nQelRokkel100 {

void tPrimitiveSettings::setRuntimePrimitiveID(u32 id, tStatus2& status) {
  if (status.isNotFatal()) runtimePrimitiveID_ = id;
}

u32 tPrimitiveSettings::getRuntimePrimitiveID(tStatus2& status) const {
  // An error in the status hides the stored identifier behind kNoRuntimePrimitiveID, which lookups
  // treat as no primitive.
  return status.isFatal() ? kNoRuntimePrimitiveID : runtimePrimitiveID_;
}

void tPrimitiveSettings::writeExternal(iObjectWriter& writer, i32& status) const {
  writer.writeU32(runtimePrimitiveID_, status);
}

void tPrimitiveSettings::readExternal(iObjectReader& reader, i32& status) {
  // With an error already in the status, nothing is read and the old identifier stays.
  if (status >= 0) runtimePrimitiveID_ = reader.readU32(status);
}

}  // namespace nQelRokkel100
