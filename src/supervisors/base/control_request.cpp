#include "supervisors/base/control_request.h"

namespace nQelVarnel100 {

void tParameterBlockValidateHelper::checkAccessStatus(const tStatus2& access, tStatus2& status) {
  if (access.isFatal()) mergeStatus(status, access);
  if (access.getCode() == kEndOfBufferWarning) setTStatus2(status, kBadState, {kSource, 61});
}

}  // namespace nQelVarnel100
