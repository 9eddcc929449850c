#include "drivers/pools/eeprom_pool.h"

namespace nQelVarnel100 {

bool tEEPROMAccessReservationStrategy::reserve(iResourceIdentifier*, tStatus2& status) {
  if (held_) status.set(kResourceReserved, {"tEEPROMAccessReservationStrategy", 41});
  if (status.isFatal()) return false;
  held_ = true;
  return true;
}

}  // namespace nQelVarnel100
