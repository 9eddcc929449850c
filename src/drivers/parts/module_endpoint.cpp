#include "drivers/parts/module_endpoint.h"

#include "bus/interrupts/demultiplexer.h"

namespace nQelVarnel100 {

tModuleEndpoint::tModuleEndpoint(const tChipset& chipset, u32 base, u32 statusOffset, tStatus2& status)
    : simulated_(chipset.bus().isSimulated()),
      block_(chipset.bus().getMappedBase() + base, nControllerBlocks::kEndpoint, 0, status) {
  startInterruptDelivery(block_.map, statusOffset, status);
}

void tModuleEndpoint::createStatusPush(u32 memoryFlags, tStatus2& status) {
  statusPush_ = make<tStatusPushMemoryManager>(status, simulated_, block_.map, status);
  if (status.isFatal()) return;
  pages_.allocate(statusPush_->getBufferSize(), memoryFlags, status);
  statusPush_->setPages(pages_, status);
}

void tModuleEndpoint::destroyStatusPush() {
  statusPush_.reset();
  pages_.free();
}

tOwned<tStreamCircuitBlock> createStreamCircuit(const tChipset& chipset, u32 offset, u32 simulatedSize,
                                                tStatus2& status) {
  constexpr u32 kSizeRegister = 0x814;
  if (status.isFatal()) return nullptr;
  if (chipset.bus().isSimulated()) {
    writeRegister<u32>(chipset.bus().getMappedBase() + offset + kSizeRegister, simulatedSize);
  }
  tBlockEntry entry = nControllerBlocks::streamCircuits(1);
  entry.base = offset;
  return chipset.createBlock<tStreamCircuitRegMap>(entry, status);
}

}  // namespace nQelVarnel100
