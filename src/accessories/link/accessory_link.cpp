#include "accessories/link/accessory_link.h"

#include "accessories/link/communicator.h"
#include "registers/register.h"

namespace nQelPellam100 {

u8 tAccessoryLink::readRegister(u32 address, tStatus2& status) { return readAccessoryRegister(*this, address, status); }

void tAccessoryLink::writeRegister(u32 address, u8 value, tStatus2& status) {
  writeAccessoryRegister(*this, address, value, status);
}

u8 readAccessoryRegister(const tAccessoryLink& link, u32 address, tStatus2& status) {
  u8 value = 0;
  if (!link.simulated && link.communicator) link.communicator->readRegisters(address, {&value, 1}, status);
  return value;
}

void writeAccessoryRegister(const tAccessoryLink& link, u32 address, u8 value, tStatus2& status) {
  if (!link.simulated && link.communicator) link.communicator->writeRegisters(address, {&value, 1}, status);
}

bool tryRefresh(tRegister& target, tStatus2& status) {
  const u64 known = target.getRegister();
  target.refresh(status);
  if (status.isFatal()) target.replaceCache(known);
  return status.isNotFatal();
}

}  // namespace nQelPellam100
