#include "supervisors/base/control_request.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tParameterBlockValidateHelper";

}  // namespace

bool tParameterBlockValidateHelper::checkNotNull(const iControlParameterBlock* block, tStatus2& status) {
  if (!block) status.set(kBadPointer, {kSource, 30});
  return status.isNotFatal();
}

void tParameterBlockValidateHelper::checkAccessStatus(const tStatus2& access, tStatus2& status) {
  if (access.isFatal()) status.merge(access);
  if (access.getCode() == kEndOfBufferWarning) status.set(kBadState, {kSource, 61});
}

}  // namespace nQelVarnel100
