#include "supervisors/base/control_request.h"

namespace nQelVarnel100 {

void tParameterBlockValidateHelper::checkAccessStatus(const tStatus2& access, tStatus2& status) {
  if (access.isFatal()) status.merge(access);
  if (access.getCode() == kEndOfBufferWarning) status.set(kBadState, {kSource, 61});
}

}  // namespace nQelVarnel100
