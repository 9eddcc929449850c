#pragma once

#include "drivers/base/accessory_port.h"
#include "drivers/parts/module_endpoint.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"

namespace nQelVarnel100 {

/// The copies of three timing-controller blocks through which a module's FPGA serves the accessory.
class tModuleAccessoryBlocks {
 public:
  /// The bases count from the start of the FPGA, which is also where its endpoint counts from.
  struct tLayout {
    tBlockEntry boardServices;
    tBlockEntry digitalInput;
    tBlockEntry digitalOutput;
  };

  /// The blocks at their usual sizes.
  static constexpr tLayout layoutAt(u32 boardServices, u32 digitalInput, u32 digitalOutput) {
    return {.boardServices = {.base = boardServices, .size = 0x7D, .statusRegisterOffset = 0xC},
            .digitalInput = {.base = digitalInput, .size = 0x2C, .statusRegisterOffset = 0x10},
            .digitalOutput = {.base = digitalOutput, .size = 0x31, .statusRegisterOffset = 0x0}};
  }

  /// The FPGA starts at `base` in the BAR.
  tModuleAccessoryBlocks(const tChipset& chipset, u32 base, const tLayout& layout, tStatus2& status)
      : detectionOffset_(layout.digitalInput.base),
        boardServices_(chipset.bus().getMappedBase() + base, layout.boardServices, 0, status),
        digitalInput_(chipset.bus().getMappedBase() + base, layout.digitalInput, 0, status),
        digitalOutput_(chipset.bus().getMappedBase() + base, layout.digitalOutput, 0, status) {}

  /// The endpoint has its status push, of which the accessory takes channel 0.
  tAccessoryWiring wiring(const tModuleEndpoint& endpoint, u32 interruptOffset) {
    return {.digitalInput = &digitalInput_.map,
            .digitalOutput = &digitalOutput_.map,
            .boardServices = &boardServices_.map,
            .statusPush = endpoint.getStatusPush(),
            .detectionOffset = detectionOffset_,
            .interruptOffset = interruptOffset};
  }

 private:
  const u32 detectionOffset_;
  tMappedBlock<tBrdServices> boardServices_;
  tMappedBlock<tDI> digitalInput_;
  tMappedBlock<tDO> digitalOutput_;
};

}  // namespace nQelVarnel100
