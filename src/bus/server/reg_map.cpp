#include "bus/server/reg_map.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

u32 refuse(tStatus2& status, u32 line = __builtin_LINE()) {
  setTStatus2(status, kMapOperationNotSupported, {"iRegMap", line});
  return 0;
}

}  // namespace

void iRegMap::setFieldAt(u32, u64, u64, tStatus2& status) { refuse(status); }
void iRegMap::writeFieldAt(u32, u64, u64, tStatus2& status, bool) { refuse(status); }
u64 iRegMap::getFieldAt(u32, u64, tStatus2& status) { return refuse(status); }
u64 iRegMap::readFieldAt(u32, u64, tStatus2& status) { return refuse(status); }
void iRegMap::flushRegisterAt(u32, u64, tStatus2& status, bool) { refuse(status); }
void iRegMap::refreshRegisterAt(u32, u64, tStatus2& status) { refuse(status); }
u32 iRegMap::getFieldLayout(u32, tFieldKinds, tFieldMasks, tStatus2& status) { return refuse(status); }

}  // namespace nQelPellam100
