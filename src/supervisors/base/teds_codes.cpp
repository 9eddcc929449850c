#include "supervisors/base/teds_codes.h"
#include "supervisors/base/block_bytes.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tChannelInterfaceSupervisorSpecializations";
constexpr u32 kRegisterBytes = tBaseTEDSHelper::kRegisterBytes;

/// The `count` bytes behind a block's first words; kBadState, at that line, when it is shorter.
std::span<u8> bytesOf(iControlParameterBlock& block, u32 headerWords, u32 count, u32 line, tStatus2& status) {
  return requireBytes(block, headerWords * sizeof(u32), count, {kSource, line}, status);
}

struct tTEDSCodes {
  tBaseTEDSHelper& helper;
  u32 channel = 0;
  u32 count = 0;
  u32 memorySize = 0;

  void readMemory(const tControlRequest& request, tStatus2& status) {
    if (!request.needsOut(status) || !request.read(status, channel, count, memorySize)) return;
    helper.readMemory(channel, memorySize, bytesOf(*request.out, 0, count, 344, status), status);
  }

  void writeMemory(const tControlRequest& request, tStatus2& status) {
    if (!request.read(status, channel, count, memorySize)) return;
    helper.writeMemory(channel, memorySize, bytesOf(*request.in, 3, count, 373, status), status);
  }

  void readROM(const tControlRequest& request, tStatus2& status) {
    if (!request.needsOut(status) || !request.read(status, channel)) return;
    const std::span<u8> bytes = bytesOf(*request.out, 0, kRegisterBytes, 401, status);
    if (status.isNotFatal()) helper.readROM(channel, bytes.first<kRegisterBytes>(), status);
  }

  void readApplicationRegister(const tControlRequest& request, tStatus2& status) {
    if (!request.needsOut(status) || !request.read(status, channel)) return;
    const std::span<u8> bytes = bytesOf(*request.out, 0, kRegisterBytes, 427, status);
    if (status.isNotFatal()) helper.readApplicationRegister(channel, bytes.first<kRegisterBytes>(), status);
  }

  void lockApplicationRegister(const tControlRequest& request, tStatus2& status) {
    if (!request.read(status, channel)) return;
    const std::span<u8> bytes = bytesOf(*request.in, 1, kRegisterBytes, 452, status);
    if (status.isNotFatal()) helper.writeAndLockApplicationRegister(channel, bytes.first<kRegisterBytes>(), status);
  }

  // A full block stays the warning that it is.
  void isLocked(const tControlRequest& request, tStatus2& status) {
    if (!request.needsOut(status) || !request.read(status, channel)) return;
    const bool locked = helper.isApplicationRegisterLocked(channel, status);
    request.out->writeU32(locked, status.word());
  }
};

constexpr tControlCode<tTEDSCodes> kCodes[] = {
    {kControlReadTEDSMemory, &tTEDSCodes::readMemory},
    {kControlWriteTEDSMemory, &tTEDSCodes::writeMemory},
    {kControlReadTEDSROM, &tTEDSCodes::readROM},
    {kControlReadTEDSApplicationRegister, &tTEDSCodes::readApplicationRegister},
    {kControlLockTEDSApplicationRegister, &tTEDSCodes::lockApplicationRegister},
    {kControlIsTEDSApplicationRegisterLocked, &tTEDSCodes::isLocked},
};

}  // namespace

bool handleTEDSCodes(const tControlRequest& request, tBaseTEDSHelper& helper, tStatus2& status) {
  tTEDSCodes call{helper};
  return dispatchControl(call, kCodes, request, status);
}

}  // namespace nQelVarnel100
