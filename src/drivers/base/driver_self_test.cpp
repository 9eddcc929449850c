#include "drivers/base/driver.h"
#include "registers/walking_bits.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/modules/common/qel_common.h"

namespace nQelVarnel100 {
namespace {

constexpr u32 kBridgeSignatureRegister = 0x000;
constexpr u32 kBridgeScratchRegister = 0x200;
constexpr u32 kBridgeSignature = 0xC0107AD0;

bool testBridge(const tBridgeWindow& bridge, const tStatus2& status) {
  return bridge.read32(kBridgeSignatureRegister) == kBridgeSignature && walkBits(status, [&](u32 pattern) {
           bridge.write32(kBridgeScratchRegister, pattern);
           return bridge.read32(kBridgeScratchRegister);
         });
}

}  // namespace

bool tPXIe_VXDriver::selfTest(tStatus2& status) {
  if (status.isFatal()) return false;
  if (simulated_) return true;
  checkState(status);
  reportLoadFailure(status);
  if (status.isFatal() || hasLoadFailure() || !chipset_.hasBus()) return false;
  if (!testBridge(*chipset_.bus().getBridgeWindow(), status)) return false;
  accessory_.selfTest(status);
  return status.isNotFatal();
}

bool tPXIe_VXDriver::testBoardServices(tStatus2& status) {
  tBrdServices* const boardServices = chipset_.bus().getBrdServices(status);
  return boardServices != nullptr && walkRegister(boardServices->reg004, status);
}

bool tPXIe_VXDriver::testCommonBlock(u16 productID, u16 modelCode, tStatus2& status) {
  tQelCommonRegMap* const common = getCommonBlock();
  return common != nullptr && common->identity.readRegister(status) == (u32{productID} << 16 | modelCode) &&
         walkRegister(common->scratch, status);
}

}  // namespace nQelVarnel100
