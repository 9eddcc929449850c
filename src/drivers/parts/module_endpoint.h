#pragma once

#include "bus/status_push/memory_manager.h"
#include "drivers/base/chipset.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "regmaps/controller/stream_circuit_reg_map.h"

namespace nQelVarnel100 {

/// Where in the status block the words of a module FPGA arrive when a timing controller's come first.
inline constexpr u32 kModuleStatusOffset = 24;

/// The endpoint of a module's FPGA, through which the FPGA interrupts and pushes status.
class tModuleEndpoint {
 public:
  /// The FPGA starts at `base` in the BAR. Its status words are from now on delivered at `statusOffset`.
  tModuleEndpoint(const tChipset& chipset, u32 base, u32 statusOffset, tStatus2& status);

  /// For the families that push status from the FPGA. The flags are those of the buffer's pages.
  void createStatusPush(u32 memoryFlags, tStatus2& status);
  void destroyStatusPush();

  tKrxEndpointRegMap& map() { return block_.map; }
  tStatusPushMemoryManager* getStatusPush() const { return statusPush_.get(); }

 private:
  const bool simulated_;
  tMappedBlock<tKrxEndpointRegMap> block_;
  tKRX9PageList pages_;
  tOwned<tStatusPushMemoryManager> statusPush_;
};

using tStreamCircuitBlock = tMappedBlock<tStreamCircuitRegMap>;

/// A stream circuit of a module's FPGA, at `offset` in the BAR. A simulated one reports `simulatedSize`.
tOwned<tStreamCircuitBlock> createStreamCircuit(const tChipset& chipset, u32 offset, u32 simulatedSize,
                                                tStatus2& status);

}  // namespace nQelVarnel100
