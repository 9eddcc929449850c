#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

class tRegisterRecord;

/// Walks a one and then a zero through the FPGA's scratch register, and reads each pattern back. A wrong answer gives
/// false without an error, and stays in the shadow.
bool testScratchRegisterWalkingBits(tRegisterRecord& scratch, tStatus2& status);

}  // namespace nQelPellam100
