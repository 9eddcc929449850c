#include "drivers/pools/load_failure_pool.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tDriverLoadFailureResourcePool";

}  // namespace

bool tDriverLoadFailureResourcePool::reserve(iResourceIdentifier*, tStatus2& status) {
  setTStatus2(status, failure_, {kSource, 89});
  return false;
}

u32 tDriverLoadFailureResourcePool::getReservationState(tStatus2& status) {
  setTStatus2(status, failure_, {kSource, 107});
  return 1;
}

}  // namespace nQelVarnel100
