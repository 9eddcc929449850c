/*
 * Simulates a bus whose slots each join a hardware model to a BAR and an interrupt line. Register
 * accesses are decoded from a made-up mapped address back to a slot's model. For time, the
 * scheduler asks when the next event is due, advances the models that have reached it, and then
 * has pending interrupts delivered. One recursive lock guards the shared bus state and serialises
 * calls into the models, but it is given up while interrupt callbacks run. Slots are ordered by a
 * sequence number, which keeps runs repeatable.
 */
#include "platform/hosted/kernel/device_bus.h"

#include <qel/hrt/halt.h>
#include <qel/hrt/register_access.h>
#include <qel/kernel/memory_manager.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

// The BARs lie below 4 GB, in a hole that holds no memory.
constexpr u64 kFirstBar = 0x8000'0000;
constexpr u64 kBarSpacing = 0x0100'0000;

// Mapped addresses are never reused, so that a stale one is noticed.
constexpr std::uintptr_t kFirstMapping = 0xFFFF'8000'0000'0000;
// A mapping is never longer than kBarSpacing, so an address modulo this spacing gives its offset
// and the remainder its key. That needs kFirstMapping to be a multiple of it. The unused upper
// half lets an overrun be noticed instead of landing in the next mapping.
constexpr std::uintptr_t kMappingSpacing = 2 * kBarSpacing;

/// More interrupts than this without time passing mean that a source is never acknowledged.
constexpr u32 kStormLimit = 100'000;

constexpr char kMapping[] = "device mapping";

struct tIoMapping {
  tBusSlot* slot;
  u32 barOffset;
  size_t length;
};

struct tDeviceRange {
  u64 first;
  u64 length;

  bool within(u64 start, u64 size) const {
    // Comparing differences avoids the overflow that first + length could have. With start 0x1000
    // and size 0x20, a range at 0x1010 fits with length 0x10 but not with 0x11.
    return first >= start && first - start <= size && length <= size - (first - start);
  }
};

/// The slots by when their hardware is next due, and in the order they were plugged in when that is the same time.
struct tByDueTime {
  bool operator()(const tBusSlot* left, const tBusSlot* right) const {
    // The sequence also keeps slots with equal due times distinct; by time alone the set would
    // drop the second one.
    return std::pair(left->due(), left->sequence()) < std::pair(right->due(), right->sequence());
  }
};

struct tBus {
  std::recursive_mutex mutex;
  std::vector<tBusSlot*> slots;
  // A step of time looks only at the slots that are due, and at those whose line may be high: each slot tells when
  // its hardware changes, so neither costs a walk of the whole bus.
  std::set<tBusSlot*, tByDueTime> timeline;
  // May hold slots whose line has dropped since; findInterruptingSlot weeds them out.
  std::vector<tBusSlot*> interrupting;  // by sequence
  std::vector<tBusSlot*> advancing;     // room for those due in a round
  // Starts at 1 because 0 in a slot's unclaimedIn_ means that no round is recorded.
  std::atomic<u64> round = 1;           // of advancing the hardware
  u64 lastSequence = 0;
  std::map<std::uintptr_t, tIoMapping> mappings;
  std::map<const void*, tDeviceRange> heldRanges;
  std::uintptr_t nextMapping = kFirstMapping;
};

tBus& bus() { return immortal<tBus>(); }

struct tTarget {
  iHardware* hardware = nullptr;
  u32 offset = 0;
};

tTarget decode(const volatile void* pointer, u32 bytes) {
  const auto address = reinterpret_cast<std::uintptr_t>(pointer);
  const std::uintptr_t offset = address % kMappingSpacing;
  const auto found = bus().mappings.find(address - offset);
  if (found == bus().mappings.end() || offset + bytes > found->second.length) {
    reportViolation("register access outside any mapping, at offset " + std::to_string(offset));
    return {};
  }
  // For a mapping made at BAR offset 0x100, an address 0x10 past its start gives register offset
  // 0x110.
  return {found->second.slot->hardware(), static_cast<u32>(found->second.barOffset + offset)};
}

u64 physicalStart(const tIoMapping& mapping) { return mapping.slot->barAddress() + mapping.barOffset; }

/// The live mappings that cover a range, one left out.
size_t mappingsOver(const tDeviceRange& range, std::uintptr_t except = 0) {
  return std::ranges::count_if(bus().mappings, [&](const auto& entry) {
    return entry.first != except && range.within(physicalStart(entry.second), entry.second.length);
  });
}

bool bySequence(const tBusSlot* left, const tBusSlot* right) { return left->sequence() < right->sequence(); }

void markInterrupting(tBusSlot* slot) {
  auto& interrupting = bus().interrupting;
  const auto place = std::ranges::lower_bound(interrupting, slot, bySequence);
  if (place == interrupting.end() || *place != slot) interrupting.insert(place, slot);
}

/// The first in the order of plugging in, as a walk of all slots would find it.
tBusSlot* findInterruptingSlot() {
  auto& interrupting = bus().interrupting;
  for (auto slot = interrupting.begin(); slot != interrupting.end();) {
    if ((*slot)->hasInterruptToDeliver()) return *slot;
    // A slot stays listed while its line is high or an interrupt is latched, even if it cannot be
    // served now. One dropped here comes back through refresh or raiseInterrupt.
    slot = (*slot)->mayInterrupt() ? slot + 1 : interrupting.erase(slot);
  }
  return nullptr;
}

u64 takeSequence() {
  // Takes the lock itself, since the constructor's initialiser list calls this before its body has
  // locked anything.
  const auto lock = lockHardware();
  return ++bus().lastSequence;
}

}  // namespace

std::unique_lock<std::recursive_mutex> lockHardware() { return std::unique_lock(bus().mutex); }

void iHardware::changed() {
  const auto lock = lockHardware();
  if (slot_ != nullptr) slot_->refresh();
}

tBusSlot::tBusSlot(iHardware* hardware, u32 barSize)
    : hardware_(hardware), barSize_(barSize), barAddress_(kFirstBar), sequence_(takeSequence()) {
  if (barSize > kBarSpacing) ssHalt("the BAR is too large for its slot");
  // Addresses are tried upwards from kFirstBar, so a gap is filled first: with BARs at 0x80000000
  // and 0x82000000 taken, the next slot gets 0x81000000.
  const auto lock = lockHardware();
  while (std::ranges::count(bus().slots, barAddress_, &tBusSlot::barAddress) != 0) barAddress_ += kBarSpacing;
  bus().slots.push_back(this);
  // Must precede refresh, which takes the slot out of the timeline and puts it back under its real
  // due time. Until then it sits there under kNever.
  bus().timeline.insert(this);
  if (hardware_ != nullptr) hardware_->slot_ = this;
  refresh();
}

tBusSlot::~tBusSlot() {
  // Done before locking, because a callback still running on another thread needs the lock for its
  // register accesses and could not finish otherwise.
  disconnect();
  const auto lock = lockHardware();
  if (hardware_ != nullptr) hardware_->slot_ = nullptr;
  bus().timeline.erase(this);
  std::erase(bus().interrupting, this);
  std::erase(bus().slots, this);
  std::erase_if(bus().mappings, [this](const auto& entry) { return entry.second.slot == this; });
}

void tBusSlot::raiseInterrupt() {
  const auto lock = lockHardware();
  raised_ = true;
  markInterrupting(this);
}

bool tBusSlot::connect(iInterruptCheckCallback& check, iInterruptServiceCallback& service) {
  const auto lock = lockHardware();
  if (check_ != nullptr) return false;
  check_ = &check;
  service_ = &service;
  return true;
}

void tBusSlot::disconnect() {
  {
    // Clearing the pointers under the lock stops new deliveries. One that has already begun set
    // inService_ under the same lock and uses its own references, so it only has to be waited for.
    const auto lock = lockHardware();
    check_ = nullptr;
    service_ = nullptr;
  }
  if (inService_) blockUntil([this] { return !inService_; });
}

bool tBusSlot::isConnected() const {
  const auto lock = lockHardware();
  return check_ != nullptr;
}

void tBusSlot::advanceTo(tTime time) {
  if (hardware_ == nullptr) return;
  hardware_->advanceTo(time);
  refresh();
}

void tBusSlot::refresh() {
  if (hardware_ == nullptr) return;
  if (const tTime due = hardware_->nextEvent(); due != due_) {
    // Taken out under the old time and put back under the new one, so that the set stays in order.
    auto entry = bus().timeline.extract(this);
    due_ = due;
    bus().timeline.insert(std::move(entry));
  }
  if (hardware_->interruptAsserted()) markInterrupting(this);
}

bool tBusSlot::hasInterruptToDeliver() const {
  if (check_ == nullptr || inService_) return false;
  // A latched interrupt is delivered regardless of the round. A high line that nobody claimed is
  // skipped until the next round, or deliverInterrupts would offer it again and again while time
  // stands still.
  return raised_ || (unclaimedIn_ != bus().round && hardware_ != nullptr && hardware_->interruptAsserted());
}

bool tBusSlot::mayInterrupt() const { return raised_ || (hardware_ != nullptr && hardware_->interruptAsserted()); }

void tBusSlot::deliverInterrupt(std::unique_lock<std::recursive_mutex>& lock) {
  // The caller must hold the lock and have seen hasInterruptToDeliver return true, since the
  // pointers are not tested here.
  iInterruptCheckCallback& check = *check_;
  iInterruptServiceCallback& service = *service_;
  // Cleared before the callbacks run, so that an interrupt raised during them stays latched and is
  // delivered afterwards.
  raised_ = false;
  inService_ = true;
  lock.unlock();

  const tIrql interrupted = std::exchange(currentLevel(), kDeviceLevel);
  servingInterrupt() = true;
  const bool claimed = check.call();
  // If nobody claims the line in round 7, this holds 7 and the line is ignored until
  // advanceHardware makes the round 8.
  unclaimedIn_ = claimed ? 0 : bus().round.load();
  if (claimed) {
    currentLevel() = kDispatchLevel;
    service.call();
  }
  servingInterrupt() = false;
  currentLevel() = interrupted;

  // The slot must not be touched after this: a thread waiting in disconnect may now go on to
  // destroy it.
  inService_ = false;
  wakeBlockedThreads();
  lock.lock();
}

void holdDeviceRange(const void* holder, u64 address, u64 length) {
  const auto lock = lockHardware();
  const tDeviceRange range{address, length};
  const bool inBar = std::ranges::any_of(
      bus().slots, [&](const tBusSlot* slot) { return address - slot->barAddress() < slot->barSize(); });
  if (inBar && mappingsOver(range) == 0) reportViolation("mapped-IO window over device registers that are not mapped");
  // A holder has one range at a time; holding again replaces the earlier one.
  bus().heldRanges[holder] = range;
}

void checkMemoryRelease(const void* memory, u64 length) {
  const auto lock = lockHardware();
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  for (const auto& [holder, range] : bus().heldRanges) {
    if (range.within(start, length)) return reportViolation("memory released while a mapped-IO window points into it");
  }
}

void releaseDeviceRange(const void* holder) {
  const auto lock = lockHardware();
  bus().heldRanges.erase(holder);
}

tTime nextHardwareEvent() {
  const auto lock = lockHardware();
  return bus().timeline.empty() ? kNever : (*bus().timeline.begin())->due();
}

void advanceHardware(tTime time) {
  const auto lock = lockHardware();
  // Counted even when no slot is due, so that unclaimed lines are offered again after any step of
  // time.
  ++bus().round;
  // Those due, in the order they were plugged in; advancing one changes its place in the timeline. The list is kept
  // for the next round, so that a step allocates nothing.
  std::vector<tBusSlot*> advancing = std::move(bus().advancing);
  advancing.clear();
  for (tBusSlot* slot : bus().timeline) {
    if (slot->due() > time) break;
    advancing.push_back(slot);
  }
  std::ranges::sort(advancing, bySequence);
  for (tBusSlot* slot : advancing) slot->advanceTo(time);
  bus().advancing = std::move(advancing);
}

bool isInterruptPending() {
  const auto lock = lockHardware();
  return findInterruptingSlot() != nullptr;
}

void deliverInterrupts() {
  auto lock = lockHardware();
  // The search starts afresh after each delivery, because the lock was released meanwhile and the
  // list may have changed.
  for (u32 count = 0; tBusSlot* slot = findInterruptingSlot(); ++count) {
    if (count == kStormLimit) ssHalt("interrupt storm");
    slot->deliverInterrupt(lock);
  }
}

}  // namespace hosted

using namespace hosted;

void* MmMapIoSpace(u64 physicalAddress, size_t length, tCachingType caching) {
  if (caching != kNonCached) reportViolation("cached mapping of device registers");
  if (!mayAllocate(kIoMapping)) return nullptr;
  const auto lock = lockHardware();
  for (tBusSlot* slot : bus().slots) {
    const u64 offset = physicalAddress - slot->barAddress();
    // The offset is checked first, so the subtraction cannot wrap and a huge length cannot pass by
    // overflowing a sum.
    if (slot->hardware() == nullptr || offset >= slot->barSize() || length > slot->barSize() - offset) continue;
    const std::uintptr_t address = bus().nextMapping += kMappingSpacing;
    bus().mappings[address] = {slot, static_cast<u32>(offset), length};
    trackResource(reinterpret_cast<void*>(address), kMapping, length);
    return reinterpret_cast<void*>(address);
  }
  return nullptr;
}

void MmUnmapIoSpace(void* address, size_t length) {
  if (!untrackResource(address, kMapping)) return;
  const auto lock = lockHardware();
  const auto key = reinterpret_cast<std::uintptr_t>(address);
  if (const auto found = bus().mappings.find(key); found != bus().mappings.end()) {
    const u64 start = physicalStart(found->second);
    for (const auto& [holder, range] : bus().heldRanges) {
      // Losing this mapping matters only if no other live one covers the whole range.
      if (range.within(start, found->second.length) && mappingsOver(range, key) == 0) {
        reportViolation("device mapping removed while a mapped-IO window points into it");
        break;
      }
    }
  }
  // The entry may already be gone, since a slot's destructor erases its mappings while they are
  // still tracked as resources.
  const auto mapping = bus().mappings.extract(key);
  if (mapping && mapping.mapped().length != length) reportViolation("device mapping removed with another length");
}

u64 hrtReadDeviceRegister(const volatile void* address, u32 bytes) {
  const auto lock = lockHardware();
  const tTarget target = decode(address, bytes);
  // An access that decodes to nothing reads as all ones, and the write below is dropped.
  return target.hardware != nullptr ? target.hardware->read(target.offset, bytes) : ~u64{0};
}

void hrtWriteDeviceRegister(volatile void* address, u32 bytes, u64 value) {
  const auto lock = lockHardware();
  const tTarget target = decode(address, bytes);
  if (target.hardware != nullptr) target.hardware->write(target.offset, bytes, value);
}
