#include "bus/server/rbm_reg_map_wrapper.h"

namespace nQelPellam100 {

void tRbmRegMapWrapper::markAllDirty(tStatus2& status) {
  for (u32 index = 0; index < map_.getRegisters().size(); ++index) {
    if (isWritable(index, status)) map_.markDirty(index, status);
  }
}

bool tRbmRegMapWrapper::isWritable(u32 id, tStatus2& status) {
  const tRegister* target = map_.getRegister(id, status);
  return target && target->isWritable();
}

bool tRbmRegMapWrapper::isReadable(u32 id, tStatus2& status) {
  const tRegister* target = map_.getRegister(id, status);
  return target && target->isReadable();
}

}  // namespace nQelPellam100
