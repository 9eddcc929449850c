/*
 * Hands walkBits a lambda that writes one pattern to the record and returns what it reads back,
 * with both transfers reporting into the same status.
 */
#include "regmaps/modules/pxie8676_by_id/walking_bits.h"

#include "registers/by_id/record.h"
#include "registers/walking_bits.h"

namespace nQelPellam100 {

bool testScratchRegisterWalkingBits(tRegisterRecord& scratch, tStatus2& status) {
  return walkBits(status, [&](u32 pattern) {
    scratch.write(pattern, status);
    return scratch.read(status);
  });
}

}  // namespace nQelPellam100
