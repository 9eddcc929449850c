#include "supervisors/identifiers/device_identifier.h"
#include "frame/status.h"

#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include "frame/class_instances.h"

namespace nQelVarnel100 {
namespace {

template <class... tIdentifiers>
bool namesDevice(const iResourceIdentifier* identifier, const tGUID& guid) {
  const auto matches = [&](const auto* typed) { return typed && typed->getGUID() == guid; };
  return (... || matches(objectCast<tIdentifiers>(identifier)));
}

}  // namespace

bool tRavik_GUIDIdentifier::equalTo(const iResourceIdentifier* other) const {
  return namesDevice<tGeneralIdentifier, tRavik_GUIDIdentifier, tGUIDIdentifier>(other, guid_);
}

iCloneable* tRavik_GUIDIdentifier::clone(i32& status) const { return cloneObject(*this, status); }

// On the wire a counted run of bytes comes first, which we leave empty and skip.
void tRavik_GUIDIdentifier::writeExternal(iObjectWriter& writer, i32& status) const {
  writer.writeU32(0, status);
  guid_.writeExternal(writer, status);
}

void tRavik_GUIDIdentifier::readExternal(iObjectReader& reader, i32& status) {
  for (u32 skip = reader.readU32(status); skip > 0 && status >= 0; --skip) {
    i32 step = kSuccess;
    reader.readU8(step);
    setStatusWord(status, step);
    if (step == kEndOfBufferWarning) break;
  }
  guid_.readExternal(reader, status);
}

}  // namespace nQelVarnel100
