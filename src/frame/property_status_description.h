#pragma once

#include <qel/status/description.h>

#include "frame/status.h"

namespace nQelPellam100 {

/// Names the properties of the task that an error refers to, so that user mode can point at the offending setting.
class tPropertyStatusDescription final : public tStatus2Description {
 public:
  /// An item that finds no room is dropped: the error matters more than its description.
  void addPropertyItem(u32 propertyID) {
    addReportItem(kPropertyReportItem, tPropertyIDReportable(propertyID), itemStatus_);
  }

 private:
  tStatus2 itemStatus_;
};

/// Records a code that is caused by one property.
inline void setPropertyError(tStatus2& status, i32 code, u32 propertyID, const tOrigin& origin) {
  tPropertyStatusDescription description;
  description.addPropertyItem(propertyID);
  setTStatus2(status, code, origin, description);
}

}  // namespace nQelPellam100
