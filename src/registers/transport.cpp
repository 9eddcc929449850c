/*
 * Sends each register access to a link, if one is set, or else to the bus call that fits the
 * width.
 */
#include "registers/transport.h"

namespace nQelPellam100 {

u8* tTransport::getMappedAddress(u32 address) const {
  // A link leaves bus_ null, so it answers null just as a bus without a mapped base does.
  u8* base = bus_ ? bus_->getMappedBase() : nullptr;
  return base ? base + address : nullptr;
}

u64 tTransport::read(u32 address, u32 width, tStatus2& status) const {
  if (link_) return link_->readRegister(address, status);
  if (width == 32) return bus_->read32(address, status);
  if (width == 16) return bus_->read16(address, status);
  if (width == 8) return bus_->read8(address, status);
  // Any width other than 32, 16 or 8 ends here as a 64-bit access.
  return bus_->read64(address, status);
}

void tTransport::write(u32 address, u32 width, u64 value, tStatus2& status) const {
  // A link gets no width and only the low byte: 0x1234 goes out as 0x34.
  if (link_) return link_->writeRegister(address, static_cast<u8>(value), status);
  if (width == 32) return bus_->write32(address, static_cast<u32>(value), status);
  if (width == 16) return bus_->write16(address, static_cast<u16>(value), status);
  if (width == 8) return bus_->write8(address, static_cast<u8>(value), status);
  bus_->write64(address, value, status);
}

u32 tTransport::readStatusRegister(tStatus2& status) const { return bus_ ? bus_->readStatusRegister(status) : 0; }

}  // namespace nQelPellam100
