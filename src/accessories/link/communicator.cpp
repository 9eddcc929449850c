#include "accessories/link/communicator.h"

#include "accessories/detection/change_detection.h"
#include "frame/bytes.h"
#include "frame/polling.h"
#include "frame/rollback.h"
#include "regmaps/controller/brd_services.h"

namespace nQelPellam100 {

namespace {

constexpr u8 kReadRegisters = 0xA0;
constexpr u8 kWriteRegisters = 0xA1;

constexpr tDuration kSelectTime = 100_us;
constexpr tDuration kByteTime = 9600_ns;
constexpr tPoll kByteDone = {
    .limit = 1_s, .pause = kYield, .leaveOnError = true, .origin = {"tAccCommunicatorPrimitive", 420}};

}  // namespace

tAccCommunicatorPrimitive::tAccCommunicatorPrimitive(tBrdServices& boardServices,
                                                     tAccChangeDetectionPrimitive& changeDetection, tStatus2& status)
    : boardServices_(boardServices), changeDetection_(changeDetection), lock_(status) {
  initializePort(status);
}

tAccCommunicatorPrimitive::~tAccCommunicatorPrimitive() {
  runDiscarded([&](tStatus2& step) { shutdownPort(step); });
}

void tAccCommunicatorPrimitive::configurePort(bool on, tStatus2& status) {
  tBrdServices& services = boardServices_;
  services.setReg0x12Bit7(on, status);
  services.setReg0x12Bit5(1, status);
  services.setReg0x12Bit2(0, status);
  services.setReg0x12Bit1(on, status);
  services.setReg0x12Bit0(0, status);
  services.writeReg0x12Bit4(on, status);  // the stop condition
  services.reg014.writeRegister(0, status);
  services.writeReg0x16Bit6(on, status);  // the link's enable
}

void tAccCommunicatorPrimitive::readBytes(u8 command, u32 address, tBytes bytes, tStatus2& status) {
  transact({command, highByte(address), lowByte(address)}, {}, bytes, status);
}

void tAccCommunicatorPrimitive::readBytesNoAddress(u8 command, tBytes bytes, tStatus2& status) {
  transact({command}, {}, bytes, status);
}

void tAccCommunicatorPrimitive::writeBytes(u8 command, u32 address, tConstBytes bytes, tStatus2& status) {
  transact({command, highByte(address), lowByte(address)}, bytes, {}, status);
}

void tAccCommunicatorPrimitive::writeBytesNoAddress(u8 command, tConstBytes bytes, tStatus2& status) {
  transact({command}, bytes, {}, status);
}

void tAccCommunicatorPrimitive::writeRegisters(u32 address, tConstBytes bytes, tStatus2& status) {
  writeBytes(kWriteRegisters, address, bytes, status);
}

void tAccCommunicatorPrimitive::readRegisters(u32 address, tBytes bytes, tStatus2& status) {
  readBytes(kReadRegisters, address, bytes, status);
}

bool tAccCommunicatorPrimitive::readLineStatus(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  return guard && boardServices_.refreshReg0x0C(status) && status.isNotFatal();
}

void tAccCommunicatorPrimitive::transact(std::initializer_list<u8> header, tConstBytes out, tBytes in,
                                         tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  changeDetection_.disableLine(kDetectionLine, tLineKind::kLowLineRose, status);
  changeDetection_.disableLine(kDetectionLine, tLineKind::kLowLineFell, status);
  changeDetection_.suspendTriggerInput(status);

  beginTransfer(status);
  sendBytes(header, status);
  sendBytes(out, status);
  receiveBytes(in, status);

  runMerged(status, [&](tStatus2& step) {
    endTransfer(step);
    changeDetection_.restoreTriggerInput(step);
    changeDetection_.enableLine(kDetectionLine, tLineKind::kLowLineFell, step);
    changeDetection_.enableLine(kDetectionLine, tLineKind::kLowLineRose, step);
  });
}

void tAccCommunicatorPrimitive::driveStop(bool level, tStatus2& status) {
  if (status.isFatal()) return;
  boardServices_.writeReg0x12Bit4(level, status);
  boardServices_.readStatusRegister(status);
  spinFor(kSelectTime, status);
}

void tAccCommunicatorPrimitive::sendBytes(tConstBytes bytes, tStatus2& status) {
  for (const u8 byte : bytes) sendByte(byte, status);
}

void tAccCommunicatorPrimitive::receiveBytes(tBytes bytes, tStatus2& status) {
  if (status.isFatal()) return;
  for (u8& byte : bytes) byte = receiveByte(status);
}

void tAccCommunicatorPrimitive::sendByte(u8 byte, tStatus2& status) {
  if (status.isFatal()) return;
  boardServices_.writeReg0x10Direct(byte, status);
  boardServices_.writeReg0x12Bit6(1, status);  // moves one byte, and clears itself
  boardServices_.readStatusRegister(status);
  waitByteDone(status);
}

u8 tAccCommunicatorPrimitive::receiveByte(tStatus2& status) {
  sendByte(0, status);
  return static_cast<u8>(boardServices_.refreshReg0x10(status));
}

void tAccCommunicatorPrimitive::waitByteDone(tStatus2& status) {
  spinFor(kByteTime, status);
  pollUntil(kByteDone, status, [&] { return !boardServices_.refreshReg0x16(status); });  // bit 0: busy
}

}  // namespace nQelPellam100
