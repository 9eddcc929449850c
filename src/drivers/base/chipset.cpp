#include "drivers/base/chipset.h"

#include <qel/krx9/resource_names.h>

#include <utility>

#include "bus/controller_revision.h"
#include "bus/dma/dma_geometry.h"
#include "bus/interrupts/controller_dispatchers.h"
#include "bus/interrupts/demultiplexer.h"
#include "bus/interrupts/interrupt_proxy.h"
#include "bus/status_push/memory_manager.h"
#include "drivers/base/resource_list.h"
#include "frame/polling.h"
#include "primitives/routing/register_routables.h"
#include "regmaps/controller/bus_interface.h"

namespace nQelVarnel100 {
namespace {

// Bridge registers.
constexpr u32 kControllerStateRegister = 0x58;
constexpr u32 kControllerReady = 0x3;

constexpr u32 kSimulatedTransferSize = 32768;

// Commands to the controller's bus interface, a bit for each of its eleven status words.
constexpr u32 kEnableStatusWords = 0x7FF;
constexpr u32 kDisableStatusWords = 0x7FF << 16;

constexpr u32 kFilteredTriggers[] = {0x0800005D, 0x0800005F};

constexpr tBlockEntry kDMAMappedIO{.count = 1, .base = 0x4000, .size = 0x1000, .extra = {0, 0, 0x1000}};

/// Stream 0 is the module's own.
constexpr u8 streamOfCounter(u32 counter) { return counter + 1; }

u32 readTransferSize(const tBridgeWindow& bridge) {
  return tDMAGeometry{bridge.read32(tDMAGeometry::kRegister)}.transferSize();
}

}  // namespace

tChipset::tChipset() = default;
tChipset::~tChipset() = default;

void tChipset::createBus(bool simulated, iDevice& node, const tGUID& deviceGUID, tStatus2& status) {
  if (status.isNotFatal()) bus_ = make<tZorbelKRX9Bus>(status, simulated, node, layouts_, deviceGUID, status);
}

bool tChipset::waitUntilReady(tStatus2& status) {
  if (bus_->isSimulated()) return true;
  const auto readyBits = [&] { return bus_->getBridgeWindow()->read32(kControllerStateRegister) & kControllerReady; };
  tStatus2 dropped;
  pollUntil({.limit = 20_s, .pause = kYield}, dropped, [&] { return readyBits() != 0; });
  const u32 bits = readyBits();
  if (status.getCode() == kHardwareTimeoutWarning && bits == kControllerReady) releaseStatus2(status);
  return bits != 0;
}

void tChipset::bringUp(const tDeviceCaps& caps, tStatus2& status) {
  if (status.isFatal()) return;
  const bool simulated = bus_->isSimulated();
  transferSize_ = simulated ? kSimulatedTransferSize : readTransferSize(*bus_->getBridgeWindow());
  proxy_ = make<tZorbelInterruptProxy>(status, bus_->getInterruptQueue(), bus_->getPlatformDevice(),
                                       bus_->getBridgeWindow(), simulated, status);
  createDispatchers(status);
  if (caps.hasPLL && generalDispatcher_) createPLL(status);
  commandBusInterface(kEnableStatusWords, status);
  if (caps.hasTriggerFilter()) createTriggerFilter(status);
  if (layout().endpoint.isPresent()) {
    tStatusPushMemoryManager* statusPush = bus_->getStatusPushManager(status);
    if (status.isFatal()) return;
    statusPushPages_.allocate(statusPush->getBufferSize(), 0, status);
    statusPush->setPages(statusPushPages_, status);
  }
  if (caps.timing != nullptr) createCounters(*caps.timing, status);
}

void tChipset::createDispatchers(tStatus2& status) {
  if (layout().endpoint.isPresent()) {
    tKrxEndpointRegMap* endpoint = bus_->getEndpoint(status);
    if (status.isFatal()) return;
    demultiplexer_ = make<tKRX9InterruptDemultiplexer>(status, *endpoint, status);
    addInterruptHandler(demultiplexer_.get(), 0, status);
  }
  if (layout().boardServices.isPresent()) {
    tBrdServices* boardServices = bus_->getBrdServices(status);
    if (status.isFatal()) return;
    generalDispatcher_ = make<tKRX9GeneralInterruptDispatcher>(status, *boardServices);
    setEngineDispatcher(tKRX9InterruptDemultiplexer::kGeneralPlace, generalDispatcher_.get());
  }
}

void tChipset::createPLL(tStatus2& status) {
  const u32 revision = getTimingControllerRevision(bus_->getBrdServices(status), status);
  pll_.reset(tPLLPrimitiveFactory::createPLLPrimitive(
      {generalDispatcher_.get(), bus_->getTriggers(status), bus_->getBridgeWindow(), bus_->isSimulated(), revision},
      status));
}

void tChipset::createTriggerFilter(tStatus2& status) {
  triggerFilter_.reset(tTriggerFilterLineResourceFactory::createFilterResource(
      {&resourceSync_, bus_->getTriggers(status), kFilteredTriggers}, status));
}

void tChipset::createCounters(const tTimingDescription& timing, tStatus2& status) {
  if (std::cmp_not_equal(layout().counter.count, timing.counterCount) || timing.counterCount > kMaxCounters) {
    setTStatus2(status, kBadState, {kSource, 1720});
  }
  for (u32 index = 0; index < timing.counterCount && status.isNotFatal(); ++index) {
    createCounter(index, timing.counterParameter, status);
  }
  if (timing.hasFrequencyOutput()) {
    frequencyOutput_.reset(
        tFREQOUTResourceFactory::createFREQOUTResource({&resourceSync_, bus_->getTriggers(status), getPLL()}, status));
  }
}

void tChipset::createCounter(u32 index, u16 parameter, tStatus2& status) {
  tCounter* const map = bus_->getCounter(index, status);
  counters_[index] = make<tCounterEntry>(status);
  if (status.isFatal()) return;
  tCounterEntry& entry = *counters_[index];
  const u8 stream = streamOfCounter(index);
  tTransferDescriptor transfer = inputTransfer(stream);
  transfer.streamParameter = parameter;
  transfer.word32 = 2;

  entry.dispatcher = make<tKRX9CounterInterruptDispatcher>(status, *map);
  setEngineDispatcher(tKRX9InterruptDemultiplexer::kFirstCounterPlace + index, entry.dispatcher.get());
  entry.counter.reset(tCounterResourceFactory::createCounterResource(
      {&resourceSync_, index, getPLL(), bus_.get(), entry.dispatcher.get(), transferSize_, transfer}, status));
  entry.kernelTransfer =
      createKernelTransfer(stream, bus_->getStreamCircuit(stream, status), transfer, nullptr, status);
  entry.mappedIO = createMappedIOResource(layout().counterMappedIO, layout().controllerOffset, index, 1, status);
  entry.routable = make<tCounterRoutable>(status, *map);
}

void tChipset::commandBusInterface(u32 command, tStatus2& status) {
  if (!layout().busInterface.isPresent()) return;
  if (tBusInterface* busInterface = bus_->getBusInterface(status)) busInterface->reg078.writeDirect(command, status);
}

void tChipset::listResources(tResourceList& list, tStatus2& status) const {
  using namespace nResourceNames;
  if (pll_) list.add(kPLLResource, pll_.get(), status);
  if (triggerFilter_) list.add(kTriggerFilterLineResource, triggerFilter_.get(), status);
  for (u32 index = 0; index < kMaxCounters && counters_[index]; ++index) {
    const tCounterEntry& entry = *counters_[index];
    const u8 stream = streamOfCounter(index);
    list.add({kCounterResource, index}, entry.counter.get(), status);
    list.add({nPimbrelResourceNames::kKernelTransferResourceName, stream}, entry.kernelTransfer.get(), status);
    list.add({kSubsystemWithStreamCircuitMappedIO, stream}, entry.mappedIO.get(), status);
  }
  if (frequencyOutput_) list.add(kFREQOUTResource, frequencyOutput_.get(), status);
}

void tChipset::shutDown(tStatus2& status) {
  frequencyOutput_.reset();
  for (size_t index = kMaxCounters; index-- > 0;) counters_[index].reset();
  statusPushPages_.free();
  if (bus_) runMerged(status, [&](tStatus2& step) { commandBusInterface(kDisableStatusWords, step); });
  triggerFilter_.reset();
  removeInterruptHandler(demultiplexer_.get(), status);
  pll_.reset();
  generalDispatcher_.reset();
  demultiplexer_.reset();
  proxy_.reset();
  bus_.reset();
}

iRoutableResource* tChipset::getCounterRoutable(u32 counter) const {
  return counters_[counter] ? counters_[counter]->routable.get() : nullptr;
}

void tChipset::addInterruptHandler(iInterruptHandler* handler, u32 byteOffset, tStatus2& status) {
  if (status.isNotFatal()) proxy_->addHandler(handler, byteOffset, status);
}

void tChipset::removeInterruptHandler(iInterruptHandler* handler, tStatus2& status) {
  if (proxy_ && handler != nullptr) runMerged(status, [&](tStatus2& step) { proxy_->removeHandler(handler, step); });
}

void tChipset::setEngineDispatcher(u32 place, iInterruptHandler* dispatcher) {
  if (demultiplexer_) demultiplexer_->setHandler(place, dispatcher);
}

void tChipset::attachInterrupt(tStatus2& status) {
  if (proxy_) proxy_->attach(status);
}

void tChipset::detachInterrupt(tStatus2& status) {
  if (proxy_) proxy_->detach(status);
}

tMappedIOResourcePointer tChipset::createMappedIOResource(const tBlockEntry& entry, u32 base, u32 index, u32 flag,
                                                          tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  const u64 address = bus_->getRegisterSpaceAddress() + base + entry.offsetOf(index);
  return tMappedIOResourcePointer(tMappedIOResourceFactory::create(
      address, entry.size, entry.extra[0], entry.extra[1], entry.extra[2], entry.statusRegisterOffset, flag, status));
}

tMappedIOResourcePointer tChipset::createDMAMappedIO(tStatus2& status) const {
  return createMappedIOResource(kDMAMappedIO, 0, 0, 0, status);
}

tKernelTransferResourcePointer tChipset::createKernelTransfer(u32 dmaChannel, tStreamCircuitRegMap* streamCircuit,
                                                              const tTransferDescriptor& transfer,
                                                              iHardwareEventNotifier* notifier, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  return tKernelTransferResourcePointer(tKernelTransferResourceFactory::createKernelTransferResource(
      {&resourceSync_, bus_->getDMAChannel(dmaChannel, status), streamCircuit, transfer, transferSize_, notifier,
       &bus_->getDMAConfiguration()},
      status));
}

}  // namespace nQelVarnel100
