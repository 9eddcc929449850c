#pragma once

#include "regmaps/modules/common/triple_write.h"

namespace nQelPellam100 {

/// The block beside each of Orlan's DSP synchronisers.
using tOrlanDspChannelRegMap = tTripleWriteRegs;

}  // namespace nQelPellam100
