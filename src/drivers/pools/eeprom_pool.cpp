#include "drivers/pools/eeprom_pool.h"

namespace nQelVarnel100 {

bool tEEPROMAccessReservationStrategy::reserve(iResourceIdentifier*, tStatus2& status) {
  if (held_) setTStatus2(status, kResourceReserved, {"tEEPROMAccessReservationStrategy", 41});
  if (status.isFatal()) return false;
  held_ = true;
  return true;
}

}  // namespace nQelVarnel100
