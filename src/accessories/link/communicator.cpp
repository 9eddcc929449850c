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
  auto& control = boardServices_.reg012;
  control.setBit7(on, status).setBit5(1, status).setBit2(0, status).setBit1(on, status).setBit0(0, status);
  control.writeStop(on, status);
  boardServices_.reg014.writeRegister(0, status);
  boardServices_.reg016.writeLinkEnable(on, status);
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
  return guard && boardServices_.reg00CRead.readLineStatus(status) && status.isNotFatal();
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
  boardServices_.reg012.writeStop(level, status);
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
  boardServices_.reg010.writeDirect(byte, status);
  boardServices_.reg012.writeTransfer(1, status);
  boardServices_.readStatusRegister(status);
  waitByteDone(status);
}

u8 tAccCommunicatorPrimitive::receiveByte(tStatus2& status) {
  sendByte(0, status);
  return static_cast<u8>(boardServices_.reg010Read.readRegister(status));
}

void tAccCommunicatorPrimitive::waitByteDone(tStatus2& status) {
  spinFor(kByteTime, status);
  pollUntil(kByteDone, status, [&] { return !boardServices_.reg016Read.readBusy(status); });
}

}  // namespace nQelPellam100
