#pragma once

#include <limits>

#include "registers/register.h"

namespace nQelPellam100 {

/// Walks a one and then a zero through every bit of a T. `writeAndRead` stores a pattern and answers what it reads
/// back. False at the first mismatch or error.
template <class T = u32>
bool walkBits(const tStatus2& status, auto writeAndRead) {
  for (const T background : {T{0}, std::numeric_limits<T>::max()}) {
    for (int bit = 0; bit < std::numeric_limits<T>::digits; ++bit) {
      const T pattern = background ^ static_cast<T>(T{1} << bit);
      if (status.isFatal() || writeAndRead(pattern) != pattern) return false;
    }
  }
  return status.isNotFatal();
}

/// The same on a 32-bit scratch register.
inline bool walkRegister(tRegister& scratch, tStatus2& status) {
  return walkBits(status, [&](u32 pattern) {
    scratch.writeRegister(pattern, status);
    return scratch.readRegister(status);
  });
}

}  // namespace nQelPellam100
