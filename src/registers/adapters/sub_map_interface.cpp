#include "registers/adapters/sub_map_interface.h"

namespace nQelPellam100 {

void iSubMapInterface::adopt(tAdapterSlot& slot, tOwned<iRegisterAdapter> adapter, const tOrigin& origin,
                             tStatus2& status) {
  if (!adapter) setTStatus2(status, kOutOfMemory, origin);
  slot.adapter_ = std::move(adapter);
}

}  // namespace nQelPellam100
