/*
 * Makes and destroys the library's products as plain recorders of the parameters they were given.
 * A create function first checks its arguments and puts an error in the status, then calls
 * produce, which builds nothing under a fatal status. A product must come back through a destroy
 * function or a custom deleter, because dispose undoes the allocation that produce made. The
 * functions in hosted cast an interface back to its concrete recorder, to read its record or to
 * send a PLL event.
 */
#include <qel/hrt/memory.h>
#include "platform/hosted/status/report.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/hosted/kernel/device_bus.h"
#include "platform/hosted/kernel/verifier.h"
#include "platform/hosted/krx9/recorders.h"

namespace nQelKRX9R100 {
namespace {

using hosted::tRecorder;
using tKernelTransfer = tRecorder<iKernelTransferResource, tZorbelKernelTransferResourceParameter>;
using tCounter = tRecorder<iCounterResource, tCounterResourceParameterZorbelPCIe>;
using tFrequencyOutput = tRecorder<iFREQOUTResource, tFREQOUTResourceParameterPCIUniversal>;
using tTriggerFilter = tRecorder<iTriggerFilterLineResource, std::vector<u32>>;

/// A window of device registers for another driver; it must not outlive their mapping.
class tMappedIO final : public tRecorder<iMappedIOResource, hosted::tMappedIORecord> {
 public:
  explicit tMappedIO(hosted::tMappedIORecord given) : tRecorder(given) {
    // The object's address is the key to the range, so the destructor can release it without the
    // record.
    hosted::holdDeviceRange(this, record.address, record.size);
  }
  ~tMappedIO() override { hosted::releaseDeviceRange(this); }
};

class tPLL final : public tRecorder<iPLLPrimitive, tPLLPrimitiveParameterPCIUniversal> {
 public:
  using tRecorder::tRecorder;
  ~tPLL() override {
    // Disabled observers count too: each registration has to be undone, not just silenced.
    if (!observers_.empty()) hosted::reportViolation("a PLL was released with an observer registered");
  }

  void registerObserver(iPLLObserver* observer, tStatus2& status) override {
    if (observer == nullptr) hosted::report(status, kBadPointer);
    const std::scoped_lock lock(mutex_);
    // An observer starts disabled. emplace leaves an existing entry alone, so registering one
    // twice keeps its enabled state.
    if (status.isNotFatal()) observers_.emplace(observer, false);
  }
  void enableObserver(iPLLObserver* observer, tStatus2& status) override { setEnabled(observer, true, status); }
  void disableObserver(iPLLObserver* observer, tStatus2& status) override { setEnabled(observer, false, status); }
  void unregisterObserver(iPLLObserver* observer, tStatus2& status) override {
    const std::scoped_lock lock(mutex_);
    if (status.isNotFatal()) observers_.erase(observer);
  }

  // The PLL's reference is not modelled, so there is nothing that a route could select.
  void route(u32, u32, tStatus2&) override {}
  void routeList(std::span<const nQelWendel210::tRoute>, tStatus2&) override {}
  u32 readRegister(tStatus2&) override { return 0; }

  void notify(i32 code) {
    const std::scoped_lock lock(mutex_);
    for (const auto& [observer, enabled] : observers_) {
      if (enabled) observer->onPLLEvent(code);
    }
  }

 private:
  void setEnabled(iPLLObserver* observer, bool enabled, tStatus2& status) {
    const std::scoped_lock lock(mutex_);
    // An unknown observer is refused here, since operator[] below would otherwise add it. That
    // depends on kBadState making the status fatal.
    if (!observers_.contains(observer)) hosted::report(status, kBadState);
    if (status.isNotFatal()) observers_[observer] = enabled;
  }

  // Recursive, because notify calls the observers with the lock held, and one of them may enable
  // or disable itself from within onPLLEvent.
  std::recursive_mutex mutex_;
  std::map<iPLLObserver*, bool> observers_;
};

// Counts down to the transfer that is dropped; 0 means that none is.
std::atomic<u32> kernelTransfersUntilDropped = 0;

void require(tStatus2& status, const auto*... objects) {
  if ((... || (objects == nullptr))) hosted::report(status, kBadPointer);
}

template <class tProduct, class tRecord>
tProduct* produce(tRecord record, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Raw memory from the library's allocator, with an error going straight into the status word.
  // The product is constructed in place, so it has to be destroyed and freed in two steps, as
  // dispose does.
  void* block = _memNewUsingCRT(sizeof(tProduct), kObjectAllocation, &status.word());
  return block != nullptr ? ::new (block) tProduct(std::move(record)) : nullptr;
}

void dispose(nQelRokkel100::iLeafResourcePool* product) {
  if (product == nullptr) return;
  // The interface may sit at an offset inside the product, so the cast finds the start of the
  // complete object, which is the address that produce got. It has to come before destroy_at, as
  // the dynamic type is gone afterwards.
  void* block = dynamic_cast<void*>(product);
  std::destroy_at(product);
  _memDelete(block);
}

}  // namespace

iPLLPrimitive* tPLLPrimitiveFactory::createPLLPrimitive(const tPLLPrimitiveParameterPCIUniversal& parameter,
                                                        tStatus2& status) {
  require(status, parameter.dispatcher, parameter.triggers, parameter.bridge);
  return produce<tPLL>(parameter, status);
}

iTriggerFilterLineResource* tTriggerFilterLineResourceFactory::createFilterResource(
    const tTriggerFilterLineResourceParameterPCIUniversal& parameter, tStatus2& status) {
  require(status, parameter.sync, parameter.triggers);
  // The identifiers are copied into a vector of the product's own, so the record does not depend
  // on the caller's range.
  return produce<tTriggerFilter>(
      std::vector<u32>(parameter.triggerIdentifiers.begin(), parameter.triggerIdentifiers.end()), status);
}

iCounterResource* tCounterResourceFactory::createCounterResource(const tCounterResourceParameterZorbelPCIe& parameter,
                                                                 tStatus2& status) {
  require(status, parameter.sync, parameter.bus, parameter.dispatcher);
  return produce<tCounter>(parameter, status);
}

iFREQOUTResource* tFREQOUTResourceFactory::createFREQOUTResource(const tFREQOUTResourceParameterPCIUniversal& parameter,
                                                                 tStatus2& status) {
  require(status, parameter.sync, parameter.triggers);
  return produce<tFrequencyOutput>(parameter, status);
}

iMappedIOResource* tMappedIOResourceFactory::create(u64 address, u32 size, u32 extra0, u32 extra1, u32 extra2,
                                                    u32 statusRegisterOffset, u32 flag, tStatus2& status) {
  if (size == 0) hosted::report(status, kBadDataSize);
  return produce<tMappedIO>(
      hosted::tMappedIORecord{address, size, {extra0, extra1, extra2}, statusRegisterOffset, flag}, status);
}

iKernelTransferResource* tKernelTransferResourceFactory::createKernelTransferResource(
    const tZorbelKernelTransferResourceParameter& parameter, tStatus2& status) {
  require(status, parameter.sync, parameter.dmaChannel, parameter.streamCircuit, parameter.dmaConfiguration);
  u32 due = kernelTransfersUntilDropped.load();
  // A failed exchange reloads due, so concurrent calls each take a different step. After the loop,
  // due is the value before the decrement: after dropKernelTransfer(2) the first call sees 2 and
  // carries on, the second sees 1 and returns null with the status left as it was, and later ones
  // see 0. A call with a fatal status uses up a step as well.
  while (due != 0 && !kernelTransfersUntilDropped.compare_exchange_weak(due, due - 1)) {
  }
  if (due == 1) return nullptr;
  return produce<tKernelTransfer>(parameter, status);
}

// The destroy functions and the custom deleters all end in dispose, so a product must go through
// just one of them.
void tMappedIOResourceFactory::destroy(iMappedIOResource* resource, tStatus2&) { dispose(resource); }
void tKernelTransferResourceFactory::destroyKernelTransferResource(iKernelTransferResource* resource, tStatus2&) {
  dispose(resource);
}

void tPLLPrimitiveCustomDeleter::operator()(iPLLPrimitive* pll) const { dispose(pll); }
void tTriggerFilterLineResourceCustomDeleter::operator()(iTriggerFilterLineResource* resource) const {
  dispose(resource);
}
void tCounterResourceCustomDeleter::operator()(iCounterResource* resource) const { dispose(resource); }
void tFREQOUTResourceCustomDeleter::operator()(iFREQOUTResource* resource) const { dispose(resource); }
void tMappedIOResourceCustomDeleter::operator()(iMappedIOResource* resource) const { dispose(resource); }
void tKernelTransferResourceCustomDeleter::operator()(iKernelTransferResource* resource) const { dispose(resource); }

}  // namespace nQelKRX9R100

namespace hosted {

using namespace nQelKRX9R100;

// The cast is unchecked, here and in the overloads below, so the resource must come from the
// factories above. The reference is good only while the resource lives.
const tMappedIORecord& recordOf(const iMappedIOResource& resource) {
  return static_cast<const tMappedIO&>(resource).record;
}

const tZorbelKernelTransferResourceParameter& recordOf(const iKernelTransferResource& resource) {
  return static_cast<const tKernelTransfer&>(resource).record;
}

const tCounterResourceParameterZorbelPCIe& recordOf(const iCounterResource& resource) {
  return static_cast<const tCounter&>(resource).record;
}

const tFREQOUTResourceParameterPCIUniversal& recordOf(const iFREQOUTResource& resource) {
  return static_cast<const tFrequencyOutput&>(resource).record;
}

const std::vector<u32>& recordOf(const iTriggerFilterLineResource& resource) {
  return static_cast<const tTriggerFilter&>(resource).record;
}

const tPLLPrimitiveParameterPCIUniversal& recordOf(const iPLLPrimitive& pll) {
  return static_cast<const tPLL&>(pll).record;
}

void notifyObservers(iPLLPrimitive& pll, i32 code) { static_cast<tPLL&>(pll).notify(code); }

// Replaces a countdown that is still running; 0 calls the drop off.
void dropKernelTransfer(u32 nth) { kernelTransfersUntilDropped = nth; }

}  // namespace hosted
