/*
 * Keeps the handlers of the bridge's interrupt and feeds them from the status ring. Setting a
 * handler stores it and enables the interrupt; clearing the last one masks it. service() gives the
 * status block to the main handler, hands out ring entries until one lacks the kMoreFollow bit,
 * then re-arms the ring. Setting, clearing and serving share one lock, so a handler is out of use
 * once the method that clears it has returned.
 */
#include "bus/interrupts/interrupt_queue.h"

#include "bus/interrupts/interrupt_control.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tZorbelInterruptQueue";

using nInterruptControl::kFixedSources;

// Bits of a ring entry.
constexpr u32 kSourceIndexMask = 0x3FFF;
constexpr u32 kSourceEntry = 1u << 28;
// Entry 0x50000003 has bits 30 and 28 set: it goes to source handler 3, and another entry follows.
constexpr u32 kMoreFollow = 1u << 30;

}  // namespace

tZorbelInterruptQueue::tZorbelInterruptQueue(const tBridgeWindow& window, tDMAConfiguration& dma, bool noCheck,
                                             u32 sourceCount, tStatus2& status)
    : ring_(window, dma, noCheck, status) {
  // The table gets its full size here because the interrupt path, which reads it, must not
  // allocate.
  if (status.isNotFatal() && !sourceHandlers_.resize(sourceCount))
    setTStatus2(status, kMemoryFull, {kSource, __LINE__});
}

void tZorbelInterruptQueue::setMainHandler(iStatusBlockHandler* handler, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(lock_);
  mainHandler_ = handler;
  ring_.unmask();
}

void tZorbelInterruptQueue::clearMainHandler(tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(lock_);
  mainHandler_ = nullptr;
  disableIfUnused();
}

void tZorbelInterruptQueue::setFixedHandler(iFixedInterruptHandler* handler, u32 which, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(lock_);
  fixedHandlers_[which] = handler;
  fixedMask_ |= kFixedSources[which];
  // The whole mask is passed, since setEnables() disables a fixed source that is left out: adding
  // source 1 to source 0 passes 0xA00.
  ring_.setEnables(fixedMask_);
}

void tZorbelInterruptQueue::clearFixedHandler(u32 which, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(lock_);
  fixedMask_ &= ~kFixedSources[which];
  ring_.setEnables(fixedMask_);
  // An empty mask has disabled the interrupt for the other handlers too.
  if (fixedMask_ == 0 && (sourceMask_ != 0 || mainHandler_ != nullptr)) ring_.unmask();
  fixedHandlers_[which] = nullptr;
}

void tZorbelInterruptQueue::setSourceHandler(iSourceInterruptHandler* handler, u32 index, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(lock_);
  sourceHandlers_[index] = handler;
  // The one must be 64 bits wide for indexes from 32 up.
  sourceMask_ |= u64{1} << index;
  ring_.unmask();
}

void tZorbelInterruptQueue::clearSourceHandler(u32 index, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(lock_);
  sourceMask_ &= ~(u64{1} << index);
  // Must follow the change of sourceMask_, which it tests.
  disableIfUnused();
  sourceHandlers_[index] = nullptr;
}

void tZorbelInterruptQueue::disableIfUnused() {
  if (mainHandler_ == nullptr && fixedMask_ == 0 && sourceMask_ == 0) ring_.mask();
}

void tZorbelInterruptQueue::service() {
  const tKernelLockGuard guard(lock_);
  if (mainHandler_ != nullptr) mainHandler_->dispatch(ring_.getStatusBlock());

  u32 entry = 0;
  // Bounded even if each entry has kMoreFollow set: after the ring's six entries readNextEntry()
  // gives 0, which reaches no handler and ends the loop.
  do {
    entry = ring_.readNextEntry();
    serveEntry(entry);
  } while (entry & kMoreFollow);
  ring_.rearm();
}

void tZorbelInterruptQueue::serveEntry(u32 entry) {
  if (entry & kSourceEntry) {
    // The index comes from the ring, hence the range check. The return below matters because bits
    // 9 and 11 belong to the index here: 0x10000200 means source 512, not fixed source 0.
    const u32 index = entry & kSourceIndexMask;
    if (index < sourceHandlers_.size() && sourceHandlers_[index]) sourceHandlers_[index]->handleInterrupt(entry);
    return;
  }
  for (u32 which = 0; which < std::size(kFixedSources); ++which) {
    if ((entry & kFixedSources[which]) && fixedHandlers_[which]) fixedHandlers_[which]->handleInterrupt(which);
  }
}

}  // namespace nQelPellam100
