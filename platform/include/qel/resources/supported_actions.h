#pragma once

#include <qel/broker/object.h>

namespace nQelRokkel100 {

/// How the framework learns which actions to send a supervisor. One without this interface gets them all.
class iSupportedActions : public nQelLisk100::tImplements<iSupportedActions> {
 public:
  /// The answer may change with the settings.
  virtual bool isActionSupported(u32 code) const = 0;
};

}  // namespace nQelRokkel100

extern template struct nQelLisk100::tClassWord<nQelRokkel100::iSupportedActions>;
