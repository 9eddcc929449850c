#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// The way to 8-bit registers that lie outside the register window, behind a serial link. Transfers may fail, and
/// there is no status register.
class iRegisterLink {
 public:
  virtual ~iRegisterLink() = default;
  virtual u8 readRegister(u32 address, tStatus2& status) = 0;
  virtual void writeRegister(u32 address, u8 value, tStatus2& status) = 0;
};

}  // namespace nQelPellam100
