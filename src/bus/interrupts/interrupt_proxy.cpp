/*
 * Connects the platform's interrupt to the device's queue and spreads the queue's status block
 * over a list of handlers. The check callback asks the queue whether an interrupt is pending; the
 * service callback drains the queue, which calls back into dispatch() on the way. attach() and
 * detach() make and break both links, to the platform and to the queue, together.
 */
#include "bus/interrupts/interrupt_proxy.h"

#include "bus/bridge_window.h"
#include "bus/interrupts/interrupt_control.h"
#include "bus/interrupts/interrupt_queue.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tzorbelinterruptproxy";

tZorbelInterruptProxy::tZorbelInterruptProxy(tZorbelInterruptQueue* queue, iPlatformDevice* device,
                                             const tBridgeWindow* window, bool simulated, tStatus2& status)
    : queue_(queue), device_(device), window_(window), simulated_(simulated) {
  if (queue == nullptr || device == nullptr || window == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
}

tZorbelInterruptProxy::~tZorbelInterruptProxy() {
  if (window_ == nullptr) return;
  if (simulated_) window_->write32(nInterruptControl::kRegister, nInterruptControl::kEnable);
  window_->read32(nInterruptControl::kRegister);  // flushes posted writes
}

void tZorbelInterruptProxy::addHandler(iInterruptHandler* handler, u32 byteOffset, tStatus2& status) {
  if (status.isFatal()) return;
  if (find(handler) != nullptr) setTStatus2(status, kBadPointer, {kSource, 256});
  handlers_.append({handler, byteOffset}, status, {kSource, __LINE__});
}

void tZorbelInterruptProxy::removeHandler(iInterruptHandler* handler, tStatus2& status) {
  if (status.isFatal()) return;
  if (tEntry* entry = find(handler)) handlers_.erase(entry);
  reportFailure(handlers_, status, {kSource, __LINE__});
}

void tZorbelInterruptProxy::attach(tStatus2& status) {
  if (isAttached()) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;

  // The callbacks are connected before the main handler is set, because setMainHandler() unmasks
  // the interrupt and one may arrive at once.
  connection_ = device_->connectInterrupt(iPlatformDevice::kAnyInterrupt, iPlatformDevice::kSharedInterrupt, &check_,
                                          &service_, &status.word());
  queue_->setMainHandler(this, status);
  // Undoes a half-made connection. It uses the step status, because detach() returns at once when
  // given a fatal one.
  if (status.isFatal()) runMerged(status, [&](tStatus2& step) { detach(step); });
}

void tZorbelInterruptProxy::detach(tStatus2& status) {
  if (status.isFatal()) return;
  // Clearing the handler takes the queue's lock, so no dispatch() from the queue is still running
  // afterwards. The read below then pushes out a mask written here before the interrupt is
  // disconnected.
  runMerged(status, [&](tStatus2& step) { queue_->clearMainHandler(step); });
  window_->read32(nInterruptControl::kRegister);  // flushes posted writes
  device_->disconnectInterrupt(&connection_, nullptr);
  connection_ = 0;
}

u32 tZorbelInterruptProxy::dispatch(const u8* statusBlock) {
  // Fresh for each pass, so an error does not outlast it; within the pass the same status goes
  // from handler to handler.
  tStatus2 dropped;
  u32 result = 0;
  for (const tEntry& entry : handlers_) {
    const auto* words = reinterpret_cast<const u16*>(statusBlock + entry.byteOffset);
    if (const u32 handled = entry.handler->handleInterrupt(words, dropped)) result = handled;
  }
  return result;
}

// The result points into the list's own storage, so use it before the list changes.
tZorbelInterruptProxy::tEntry* tZorbelInterruptProxy::find(const iInterruptHandler* handler) {
  for (tEntry& entry : handlers_) {
    if (entry.handler == handler) return &entry;
  }
  return nullptr;
}

bool tZorbelInterruptProxy::tCheckCallback::call() { return proxy_.queue_->isInterruptPending(); }

u32 tZorbelInterruptProxy::tServiceCallback::call() {
  proxy_.queue_->service();
  // Comes after service(), when the ring has been drained and re-armed.
  proxy_.window_->write32(nInterruptControl::kRegister, nInterruptControl::kEndOfService);
  return 1;
}

}  // namespace nQelPellam100
