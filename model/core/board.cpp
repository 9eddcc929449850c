/*
 * Carries accesses from the host to the modelled devices, and interrupts and memory transfers from
 * the devices to the host. A host read passes through peek, which asks the decoder and lays stuck
 * bits over the answer; host reads and writes are then noted for the record and the observer. The
 * hardware lock is recursive, so a device called during an access can take it again. A pulled
 * board cuts both directions.
 */
#include "model/core/board.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/core/device.h"
#include "platform/hosted/kernel/hardware.h"
#include "platform/hosted/kernel/physical_memory.h"

namespace model {

tBoard::tBoard(u32 barSize) : barSize_(barSize) {}

// Pops from the back, because the vector's own destructor does not promise the reverse order that
// devices rely on.
tBoard::~tBoard() {
  while (!devices_.empty()) devices_.pop_back();
}

void tBoard::adopt(const void* type, tDevice* device) { devices_.push_back({type, std::unique_ptr<tDevice>(device)}); }

tDevice* tBoard::lookUp(const void* type, size_t n) const {
  for (const tEntry& entry : devices_) {
    // The count drops only at entries of the right type, so n = 1 skips one match, not one device.
    if (entry.type == type && n-- == 0) return entry.device.get();
  }
  return nullptr;
}

void tBoard::missing(const char* what) {
  std::fprintf(stderr, "The board has no such device: %s\n", what);
  std::abort();
}

u64 tBoard::read(u32 offset, u32 bits) {
  const auto guard = lock();
  // A pulled board answers without asking the devices, so the read has no side effects in them; 16
  // bits read 0xFFFF.
  const u64 value = pulled_ ? widthMask(bits) : peek(offset, bits);
  note({tDirection::kRead, bits, offset, value});
  return value;
}

void tBoard::write(u32 offset, u32 bits, u64 value) {
  const auto guard = lock();
  if (!pulled_) decoder_.write(offset, bits, value);
  // Noted even when the board is pulled, and after the devices have acted, so an observer sees the
  // write's effect.
  note({tDirection::kWrite, bits, offset, value});
}

u64 tBoard::peek(u32 offset, u32 bits) {
  const auto guard = lock();
  // The devices are asked even if every bit is stuck, so a read's side effects still happen.
  u64 value = decoder_.read(offset, bits);
  // Matches the exact offset only: bits stuck at 0x10 do not show in a 32-bit read at 0x0C or a
  // byte read at 0x11.
  if (const auto stuck = stuck_.find(offset); stuck != stuck_.end()) {
    value = (value & ~stuck->second.mask) | stuck->second.value;
  }
  return value & widthMask(bits);
}

void tBoard::note(const tAccess& access) {
  if (recording_) {
    record_.push_back(access);
    // The two vectors grow and are cleared together, since accessesFrom pairs them by index.
    contexts_.push_back(hosted::currentContext());
  }
  if (observer_) observer_(access);
}

std::unique_lock<std::recursive_mutex> tBoard::lock() const { return hosted::lockHardware(); }

void tBoard::connect(std::function<void()> interrupt) {
  const auto guard = lock();
  interrupt_ = std::move(interrupt);
}

void tBoard::setInterruptLine(bool asserted) {
  // The level is stored even when the host is out of reach. An edge in that time is lost: the line
  // must fall and rise again to interrupt.
  const bool wasAsserted = std::exchange(interruptLine_, asserted);
  if (asserted && !wasAsserted && reachesHost()) interrupt_();
}

// The bus asks for the next due time whenever the schedule says it has changed, and advances the board when that time
// comes; it holds the lock already.
void tBoard::advanceTo(tTime time) { schedule_.advanceTo(time); }

std::optional<tTime> tBoard::nextDueTime() { return schedule_.nextDueTime(); }

void tBoard::readMemory(u64 busAddress, void* bytes, size_t size) {
  // A failed read gives zeros, so the caller's buffer never keeps its old content.
  if (!reachesHost() || !hosted::readPhysical(busAddress, bytes, size)) std::memset(bytes, 0, size);
}

void tBoard::writeMemory(u64 busAddress, const void* bytes, size_t size) {
  if (reachesHost()) hosted::writePhysical(busAddress, bytes, size);
}

tAccesses tBoard::accesses(tWindow window) const {
  const auto guard = lock();
  tAccesses found;
  for (tAccess access : record_) {
    if (!window.contains(access.offset)) continue;
    // The loop works on a copy, so the record keeps its offsets from the start of the BAR.
    access.offset -= window.base;
    found.push_back(access);
  }
  return found;
}

tAccesses tBoard::accessesFrom(hosted::tContext context) const {
  const auto guard = lock();
  tAccesses found;
  for (size_t n = 0; n < record_.size(); ++n) {
    if (contexts_[n] == context) found.push_back(record_[n]);
  }
  return found;
}

tAccesses tBoard::writes(tWindow window) const {
  tAccesses found = accesses(window);
  std::erase_if(found, [](const tAccess& access) { return access.direction != tDirection::kWrite; });
  return found;
}

std::vector<u64> tBoard::writesTo(u32 offset) const {
  std::vector<u64> values;
  // A window of size 1 picks the accesses that start exactly at this offset, whatever their width.
  for (const tAccess& access : writes({offset, 1})) values.push_back(access.value);
  return values;
}

void tBoard::clearRecord() {
  const auto guard = lock();
  record_.clear();
  contexts_.clear();
}

void tBoard::stick(u32 offset, u64 mask, u64 value) {
  const auto guard = lock();
  tStuckBits& stuck = stuck_[offset];
  stuck.mask |= mask;
  // Merges with earlier calls for this offset, the latest winning: value 5 under mask 0xF, then 2
  // under mask 3, leaves 6 under 0xF. The value stays within the mask, so peek can OR it in.
  stuck.value = (stuck.value & ~mask) | (value & mask);
}

void tBoard::unstick(u32 offset) {
  const auto guard = lock();
  stuck_.erase(offset);
}

void tBoard::observe(std::function<void(const tAccess&)> observer) {
  const auto guard = lock();
  observer_ = std::move(observer);
}

void tBoard::setPulled(bool pulled) {
  const auto guard = lock();
  pulled_ = pulled;
}

}  // namespace model
