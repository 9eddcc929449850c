#pragma once

#include <qel/hrt/atomic.h>
#include <qel/krx9/hardware_events.h>
#include <qel/krx9/pll.h>
#include <qel/krx9/resources.h>

#include <cstddef>
#include <span>

// The library works on objects of the driver's, which it does not own.
namespace nQelPellam100 {
class tBridgeWindow;
class tDMAConfiguration;
class tInterruptSourceDispatcher;
class tStreamCircuitRegMap;
class tTriggers;
class tZorbelDMAChannel;
class tZorbelKRX9Bus;
}  // namespace nQelPellam100

// A factory answers null exactly when the status holds an error. It copies what it needs of its parameter record; the
// objects named there must outlive the product, which is released through its own deleter.
namespace nQelKRX9R100 {

/// How one stream is moved between its stream circuit and host memory.
struct tTransferDescriptor {
  u8 dmaChannel = 0;
  u32 word4 = 0;
  u32 streamCircuit = 0;
  u32 word12 = 0;
  u32 word16 = 0;
  u16 deviceParameter = 0;
  u16 streamParameter = 0;
  u32 isInput = 0;
  u32 inputMask = 0;
  u16 word32 = 0;

  bool operator==(const tTransferDescriptor&) const = default;
};
static_assert(sizeof(tTransferDescriptor) == 36 && offsetof(tTransferDescriptor, word32) == 32);

struct tPLLPrimitiveParameterPCIUniversal {
  nQelPellam100::tInterruptSourceDispatcher* dispatcher;
  nQelPellam100::tTriggers* triggers;
  nQelPellam100::tBridgeWindow* bridge;
  bool simulated;
  u32 controllerRevision;
};

struct tPLLPrimitiveFactory {
  static iPLLPrimitive* createPLLPrimitive(const tPLLPrimitiveParameterPCIUniversal& parameter, tStatus2& status);
};

struct tPLLPrimitiveCustomDeleter {
  void operator()(iPLLPrimitive* pll) const;
};

struct tTriggerFilterLineResourceParameterPCIUniversal {
  tSyncAtomicU32* sync;
  nQelPellam100::tTriggers* triggers;
  std::span<const u32> triggerIdentifiers;
};

struct tTriggerFilterLineResourceFactory {
  static iTriggerFilterLineResource* createFilterResource(
      const tTriggerFilterLineResourceParameterPCIUniversal& parameter, tStatus2& status);
};

struct tTriggerFilterLineResourceCustomDeleter {
  void operator()(iTriggerFilterLineResource* resource) const;
};

struct tCounterResourceParameterZorbelPCIe {
  tSyncAtomicU32* sync;
  u32 counter;
  iPLLPrimitive* pll;  // null on a module without one
  nQelPellam100::tZorbelKRX9Bus* bus;
  nQelPellam100::tInterruptSourceDispatcher* dispatcher;
  u32 transferSize;
  tTransferDescriptor transfer;
};

struct tCounterResourceFactory {
  static iCounterResource* createCounterResource(const tCounterResourceParameterZorbelPCIe& parameter,
                                                 tStatus2& status);
};

struct tCounterResourceCustomDeleter {
  void operator()(iCounterResource* resource) const;
};

struct tFREQOUTResourceParameterPCIUniversal {
  tSyncAtomicU32* sync;
  nQelPellam100::tTriggers* triggers;
  iPLLPrimitive* pll;
};

struct tFREQOUTResourceFactory {
  static iFREQOUTResource* createFREQOUTResource(const tFREQOUTResourceParameterPCIUniversal& parameter,
                                                 tStatus2& status);
};

struct tFREQOUTResourceCustomDeleter {
  void operator()(iFREQOUTResource* resource) const;
};

struct tMappedIOResourceFactory {
  static iMappedIOResource* create(u64 address, u32 size, u32 extra0, u32 extra1, u32 extra2, u32 statusRegisterOffset,
                                   u32 flag, tStatus2& status);
  /// Releases the resource whatever the status holds. Null is accepted.
  static void destroy(iMappedIOResource* resource, tStatus2& status);
};

struct tMappedIOResourceCustomDeleter {
  void operator()(iMappedIOResource* resource) const;
};

struct tZorbelKernelTransferResourceParameter {
  tSyncAtomicU32* sync;
  nQelPellam100::tZorbelDMAChannel* dmaChannel;
  nQelPellam100::tStreamCircuitRegMap* streamCircuit;
  tTransferDescriptor transfer;
  u32 transferSize;
  iHardwareEventNotifier* notifier;  // null for a counter's
  nQelPellam100::tDMAConfiguration* dmaConfiguration;
};

struct tKernelTransferResourceFactory {
  static iKernelTransferResource* createKernelTransferResource(const tZorbelKernelTransferResourceParameter& parameter,
                                                               tStatus2& status);
  /// Releases the resource whatever the status holds. Null is accepted.
  static void destroyKernelTransferResource(iKernelTransferResource* resource, tStatus2& status);
};

struct tKernelTransferResourceCustomDeleter {
  void operator()(iKernelTransferResource* resource) const;
};

}  // namespace nQelKRX9R100
