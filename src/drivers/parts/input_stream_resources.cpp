#include "drivers/parts/input_stream_resources.h"

#include <qel/krx9/resource_names.h>

#include "drivers/base/resource_list.h"

namespace nQelVarnel100 {

void tInputStreamResources::create(tChipset& chipset, tStreamCircuitRegMap& streamCircuit,
                                   iHardwareEventNotifier* notifier, const tBlockEntry& window, u32 base,
                                   tStatus2& status) {
  kernelTransfer_ = chipset.createKernelTransfer(0, &streamCircuit, inputTransfer(0), notifier, status);
  dmaMappedIO_ = chipset.createDMAMappedIO(status);
  streamMappedIO_ = chipset.createMappedIOResource(window, base, 0, 1, status);
}

void tInputStreamResources::addTo(tResourceList& list, tStatus2& status) const {
  list.add(nPimbrelResourceNames::kKernelTransferResourceName, kernelTransfer_.get(), status);
  list.add(nResourceNames::kDMAMappedIO, dmaMappedIO_.get(), status);
  list.add(nResourceNames::kSubsystemWithStreamCircuitMappedIO, streamMappedIO_.get(), status);
}

void tInputStreamResources::destroy(tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { tMappedIOResourceFactory::destroy(streamMappedIO_.release(), step); });
  runMerged(status, [&](tStatus2& step) { tMappedIOResourceFactory::destroy(dmaMappedIO_.release(), step); });
  runMerged(status, [&](tStatus2& step) {
    tKernelTransferResourceFactory::destroyKernelTransferResource(kernelTransfer_.release(), step);
  });
}

}  // namespace nQelVarnel100
