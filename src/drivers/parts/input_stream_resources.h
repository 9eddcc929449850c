#pragma once

#include "drivers/base/chipset.h"

namespace nQelVarnel100 {

/// What the resource library needs to stream from a module that has one input stream, on DMA channel 0.
class tInputStreamResources {
 public:
  /// `window` is the stream circuit's mapped IO, counted from `base` in the BAR.
  void create(tChipset& chipset, tStreamCircuitRegMap& streamCircuit, iHardwareEventNotifier* notifier,
              const tBlockEntry& window, u32 base, tStatus2& status);
  void addTo(tResourceList& list, tStatus2& status) const;
  bool hasKernelTransfer() const { return kernelTransfer_ != nullptr; }
  void destroy(tStatus2& status);

 private:
  tKernelTransferResourcePointer kernelTransfer_;
  tMappedIOResourcePointer dmaMappedIO_;
  tMappedIOResourcePointer streamMappedIO_;
};

}  // namespace nQelVarnel100
