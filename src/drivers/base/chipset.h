#pragma once

#include <qel/krx9/factories.h>

#include "bus/dma/page_list.h"
#include "bus/mapped_block.h"
#include "bus/zorbel_krx9_bus.h"
#include "frame/caps/device_caps.h"

namespace nQelPellam100 {
class iInterruptHandler;
class tCounterRoutable;
class tKRX9CounterInterruptDispatcher;
class tKRX9GeneralInterruptDispatcher;
class tKRX9InterruptDemultiplexer;
class tZorbelInterruptProxy;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tResourceList;

using tKernelTransferResourcePointer = tOwning<iKernelTransferResource, tKernelTransferResourceCustomDeleter>;
using tMappedIOResourcePointer = tOwning<iMappedIOResource, tMappedIOResourceCustomDeleter>;

/// The same on every module. Transfer descriptors and single-point controllers take it.
inline constexpr u16 kCounterParameterWord = 256;

constexpr tTransferDescriptor inputTransfer(u8 stream) {
  return {.dmaChannel = stream,
          .streamCircuit = stream,
          .deviceParameter = kCounterParameterWord,
          .streamParameter = kCounterParameterWord,
          .isInput = 1,
          .inputMask = 0xFFFFFFFF};
}

constexpr tTransferDescriptor outputTransfer(u8 stream, u16 transferWord, u16 word32) {
  return {.dmaChannel = stream,
          .streamCircuit = stream,
          .deviceParameter = kCounterParameterWord,
          .streamParameter = transferWord,
          .word32 = word32};
}

/// The mapped-IO windows of the counters' stream circuits, for a layout's `counterMappedIO`.
inline constexpr tBlockEntry kCounterMappedIO{.count = 4,
                                              .base = 0x7000,
                                              .size = 0x1000,
                                              .stride = 0x2000,
                                              .statusRegisterOffset = 0xC,
                                              .extra = {1, 0xC00, 0x40}};

/// Those of a module FPGA's input stream circuits, from the start of the FPGA.
inline constexpr tBlockEntry kInputStreamMappedIO{.count = 1,
                                                  .base = 0x5000,
                                                  .size = 0x1000,
                                                  .stride = 0x2000,
                                                  .statusRegisterOffset = 0x4,
                                                  .extra = {1, 0xC00, 0x90}};

/// What every module has, whatever its family: the bridge chip with its interrupt proxy, and as much of the timing
/// controller as the layout lists. A family builds its own blocks and library resources through it; those operations
/// are for the time between a successful `bringUp` and `shutDown`.
class tChipset {
  static constexpr char kSource[] = "tPXIe_VXDriver";

 public:
  static constexpr u32 kMaxCounters = 4;

  tChipset();
  ~tChipset();

  void addLayout(const tDeviceRegisterLayout& layout, tStatus2& status) {
    layouts_.append(&layout, status, {kSource, __LINE__});
  }
  const tRegisterLayouts& getLayouts() const { return layouts_; }

  void createBus(bool simulated, iDevice& node, const tGUID& deviceGUID, tStatus2& status);
  /// False when the controller is still not ready after 20 seconds.
  bool waitUntilReady(tStatus2& status);
  void bringUp(const tDeviceCaps& caps, tStatus2& status);
  /// The PLL, the trigger filter, the counters and the frequency output.
  void listResources(tResourceList& list, tStatus2& status) const;
  /// Copes with whatever part of `bringUp` has happened.
  void shutDown(tStatus2& status);

  bool hasBus() const { return bus_ != nullptr; }
  tZorbelKRX9Bus& bus() const { return *bus_; }
  const tDeviceRegisterLayout& layout() const { return *layouts_.front(); }
  u32 getTransferSize() const { return transferSize_; }
  // Null on a module that has none.
  iPLLPrimitive* getPLL() const { return pll_.get(); }
  iRoutableResource* getCounterRoutable(u32 counter) const;

  // Handlers are added during the open, before the interrupt is attached.
  void addInterruptHandler(iInterruptHandler* handler, u32 byteOffset, tStatus2& status);
  /// A teardown step: it runs under an error too, and accepts a handler that is null or was never added.
  void removeInterruptHandler(iInterruptHandler* handler, tStatus2& status);
  /// Gives an engine of the timing controller its `tKRX9InterruptDemultiplexer` place.
  void setEngineDispatcher(u32 place, iInterruptHandler* dispatcher);
  void attachInterrupt(tStatus2& status);
  void detachInterrupt(tStatus2& status);

  /// A window and its map. The entry's base counts from the start of the BAR.
  template <class tMap>
  tOwned<tMappedBlock<tMap>> createBlock(const tBlockEntry& entry, tStatus2& status) const {
    return make<tMappedBlock<tMap>>(status, bus_->getMappedBase(), entry, 0, status);
  }

  /// Instance `index` of an entry whose offsets count from `base` in the BAR.
  tMappedIOResourcePointer createMappedIOResource(const tBlockEntry& entry, u32 base, u32 index, u32 flag,
                                                  tStatus2& status) const;
  /// The window of the bridge's DMA registers, which every streaming family publishes.
  tMappedIOResourcePointer createDMAMappedIO(tStatus2& status) const;
  tKernelTransferResourcePointer createKernelTransfer(u32 dmaChannel, tStreamCircuitRegMap* streamCircuit,
                                                      const tTransferDescriptor& transfer,
                                                      iHardwareEventNotifier* notifier, tStatus2& status);

 private:
  struct tCounterEntry {
    tOwned<tKRX9CounterInterruptDispatcher> dispatcher;
    tOwning<iCounterResource, tCounterResourceCustomDeleter> counter;
    tKernelTransferResourcePointer kernelTransfer;
    tMappedIOResourcePointer mappedIO;
    tOwned<tCounterRoutable> routable;
  };

  void createDispatchers(tStatus2& status);
  void createPLL(tStatus2& status);
  void createTriggerFilter(tStatus2& status);
  void createCounters(const tTimingDescription& timing, tStatus2& status);
  void createCounter(u32 index, u16 parameter, tStatus2& status);
  void commandBusInterface(u32 command, tStatus2& status);

  tSyncAtomicU32 resourceSync_;
  tRegisterLayouts layouts_;
  tOwned<tZorbelKRX9Bus> bus_;
  u32 transferSize_ = 0;
  tOwned<tZorbelInterruptProxy> proxy_;
  tOwned<tKRX9InterruptDemultiplexer> demultiplexer_;
  tOwned<tKRX9GeneralInterruptDispatcher> generalDispatcher_;
  tOwning<iPLLPrimitive, tPLLPrimitiveCustomDeleter> pll_;
  tOwning<iTriggerFilterLineResource, tTriggerFilterLineResourceCustomDeleter> triggerFilter_;
  tKRX9PageList statusPushPages_;
  std::array<tOwned<tCounterEntry>, kMaxCounters> counters_;
  tOwning<iFREQOUTResource, tFREQOUTResourceCustomDeleter> frequencyOutput_;
};

}  // namespace nQelVarnel100
