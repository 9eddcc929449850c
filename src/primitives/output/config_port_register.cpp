/*
 * A read is a write of the wanted address followed by an I2C read, both under one lock; a plain
 * write is a single transfer and takes no lock.
 */
#include "primitives/output/config_port_register.h"

#include "bus/ports/config_port_helper.h"

namespace nQelPellam100 {

u8 tConfigPortRegister::writeAndReadBack(u8 value, tStatus2& status) {
  if (ports_ == nullptr) return 0;
  const tLockGuard guard(lock_, status);
  if (!guard) return 0;
  write(address_.readBackRegister, value, status);
  return ports_->i2cRead(address_.port, address_.device, address_.readBackRegister, status);
}

void tConfigPortRegister::write(u8 deviceRegister, u8 value, tStatus2& status) {
  if (status.isFatal() || ports_ == nullptr) return;
  ports_->i2cWrite(address_.port, address_.device, deviceRegister, value, status);
}

}  // namespace nQelPellam100
