#include "registers/by_id/record.h"

#include "registers/by_id/block_map.h"
#include "registers/transport.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kUnreadable = 0xFFFFFFFF;

}  // namespace

u32 tRecord::readBus(tStatus2& status) const {
  if (accessible_) return static_cast<u32>(tTransport(owner_->getBus()).read(address_, row_->width, status));
  setTStatus2(status, kInaccessible, {owner_->getTable().source, row_->lines.read});
  return kUnreadable;
}

void tRecord::writeBus(u32 value, tStatus2& status) const {
  if (accessible_) return tTransport(owner_->getBus()).write(address_, row_->width, value, status);
  setTStatus2(status, kInaccessible, {owner_->getTable().source, row_->lines.write});
}

void tRegisterRecord::setBits(tBits bits, u32 value, tStatus2& status) {
  if (status.isFatal()) return;
  const u32 strobes = strobeBits();
  const auto wanted = static_cast<u32>(bits.insert((shadow_ & ~strobes) | pending_, value));
  // Clearing a strobe bit changes nothing in the shadow, so it does not withdraw a pending pulse.
  if (wanted == shadow_ && (wanted & strobes) == 0) return;
  shadow_ = wanted & ~strobes;
  pending_ = wanted & strobes;
  dirty_ = true;
}

void tRegisterRecord::flush(tStatus2& status, bool force) {
  if (status.isFatal() || !(dirty_ || force)) return;
  if (isAccessible()) {
    // A pulse is spent by the attempt, even if the write fails.
    shadow_ = (shadow_ & ~strobeBits()) | pending_;
    pending_ = 0;
  }
  writeBus(shadow_, status);
  if (status.isFatal()) return;
  shadow_ &= ~getRow().selfClearing;
  dirty_ = false;
}

void tRegisterRecord::writeBits(tBits bits, u32 value, tStatus2& status, bool force) {
  setBits(bits, value, status);
  flush(status, force);
}

void tRegisterRecord::refresh(tStatus2& status) {
  if (status.isFatal()) return;
  const u32 value = readBus(status);
  if (status.isFatal()) return;
  shadow_ = value;
  pending_ = 0;
  dirty_ = false;
}

u32 tRegisterRecord::readBits(tBits bits, tStatus2& status) {
  refresh(status);
  return getBits(bits);
}

void tRegisterRecord::reset() {
  shadow_ = getRow().resetValue;
  pending_ = 0;
  dirty_ = false;
}

u32 tDirectRegisterRecord::readDirect(tStatus2& status) const {
  return status.isFatal() ? kUnreadable : readBus(status);
}

void tDirectRegisterRecord::writeDirect(u32 value, tStatus2& status) const {
  if (status.isNotFatal()) writeBus(value, status);
}

}  // namespace nQelPellam100
