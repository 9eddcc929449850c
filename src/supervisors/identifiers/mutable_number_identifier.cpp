#include "supervisors/identifiers/mutable_number_identifier.h"

#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include "frame/class_instances.h"

namespace nQelVarnel100 {

bool tMutableNumberIdentifier::equalTo(const iResourceIdentifier* other) const {
  const auto* number = objectCast<tMutableNumberIdentifier>(other);
  return number && number->currentIndex_ == currentIndex_ && number->configuredIndex_ == configuredIndex_;
}

iCloneable* tMutableNumberIdentifier::clone(i32& status) const { return cloneObject(*this, status); }

void tMutableNumberIdentifier::writeExternal(iObjectWriter& writer, i32& status) const {
  writer.writeI32(configuredIndex_, status);
  writer.writeI32(currentIndex_, status);
}

void tMutableNumberIdentifier::readExternal(iObjectReader& reader, i32& status) {
  if (status < 0) return;
  configuredIndex_ = reader.readI32(status);
  currentIndex_ = reader.readI32(status);
}

}  // namespace nQelVarnel100
