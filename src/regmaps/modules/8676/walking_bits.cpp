/*
 * Tests a scratch record with 64 patterns, a walking one and then a walking zero.
 */
#include "regmaps/modules/8676/walking_bits.h"

#include "registers/by_id/record.h"

namespace nQelPellam100 {

bool testScratchRegisterWalkingBits(tRegisterRecord& scratch, tStatus2& status) {
  for (const u32 background : {0u, ~0u}) {
    // Shifting 0x80000000 left gives 0, which ends the loop after 32 patterns.
    for (u32 bit = 1; bit != 0; bit <<= 1) {
      const u32 pattern = background ^ bit;
      scratch.write(pattern, status);
      if (scratch.read(status) != pattern || status.isFatal()) return false;
    }
  }
  return true;
}

}  // namespace nQelPellam100
