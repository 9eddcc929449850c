#include "primitives/teds/teds_helper.h"

#include <algorithm>

#include "frame/bytes.h"
#include "frame/device_codes.h"
#include "frame/polling.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tBaseTEDSHelper";

// The 1-Wire commands.
constexpr u8 kReadROM = 0x33;
constexpr u8 kSkipROM = 0xCC;
constexpr u8 kReadMemory = 0xF0;
constexpr u8 kWriteScratchpad = 0x0F;
constexpr u8 kReadScratchpad = 0xAA;
constexpr u8 kCopyScratchpad = 0x55;
constexpr u8 kWriteApplicationRegister = 0x99;
constexpr u8 kReadApplicationRegister = 0xC3;
constexpr u8 kCopyAndLock = 0x5A;
constexpr u8 kReadStatusRegister = 0x66;
constexpr u8 kValidationKey = 0xA5;

constexpr u8 kStatusLocked = 0xFC;
/// In a large part's ending-offset byte: the scratchpad has been copied, so the last write did not reach it.
constexpr u8 kAlreadyCopied = 0x80;

/// Parts from this size on take two address bytes. Those of exactly this size have a short scratchpad.
constexpr u32 kLargePartBytes = 128;
constexpr size_t kShortChunkBytes = 8;
constexpr size_t kWriteChunkBytes = 16;
constexpr size_t kEngineBufferBytes = 32;

constexpr u32 kOperationMilliseconds = 1000;
constexpr tDuration kProgrammingTime = 10_ms;

template <class tByte, class tAction>
void forEachChunk(std::span<tByte> bytes, size_t chunkSize, const tStatus2& status, tAction action) {
  for (size_t address = 0; address < bytes.size() && status.isNotFatal(); address += chunkSize) {
    action(address, bytes.subspan(address, std::min(chunkSize, bytes.size() - address)));
  }
}

void verify(std::span<const u8> written, const u8* readBack, u32 line, tStatus2& status) {
  if (!std::equal(written.begin(), written.end(), readBack)) setTStatus2(status, kTEDSWriteFailed, {kSource, line});
}

}  // namespace

tBaseTEDSHelper::tBaseTEDSHelper(const tOrigins& origins, bool simulated, tStatus2& status)
    : completion_(simulated, kOperationMilliseconds), origins_(origins), simulated_(simulated) {
  completion_.open(status);
}

template <class tSteps>
void tBaseTEDSHelper::transact(u32 port, tStatus2& status, tSteps steps) {
  if (simulated_ || status.isFatal()) return;
  beginTransaction(port, status);
  if (status.isNotFatal()) steps();
  endTransaction(status);
}

void tBaseTEDSHelper::readMemory(u32 port, u32 memorySize, std::span<u8> destination, tStatus2& status) {
  const size_t chunkSize = memorySize == kLargePartBytes ? kShortChunkBytes : kEngineBufferBytes;
  transact(port, status, [&] {
    forEachChunk(destination, chunkSize, status, [&](size_t address, std::span<u8> chunk) {
      if (memorySize < kLargePartBytes) {
        ask({kSkipROM, kReadMemory, lowByte(address)}, chunk, status);
      } else {
        ask({kSkipROM, kReadMemory, lowByte(address), highByte(address)}, chunk, status);
      }
    });
  });
}

void tBaseTEDSHelper::writeMemory(u32 port, u32 memorySize, std::span<const u8> source, tStatus2& status) {
  const size_t chunkSize = memorySize == kLargePartBytes ? kShortChunkBytes : kWriteChunkBytes;
  transact(port, status, [&] {
    forEachChunk(source, chunkSize, status, [&](size_t address, std::span<const u8> chunk) {
      if (memorySize < kLargePartBytes) {
        writeSmallPartChunk(address, chunk, status);
      } else {
        writeLargePartChunk(address, chunk, status);
      }
    });
  });
}

void tBaseTEDSHelper::readROM(u32 port, tRegisterBytes destination, tStatus2& status) {
  transact(port, status, [&] { ask({kReadROM}, destination, status); });
}

void tBaseTEDSHelper::readApplicationRegister(u32 port, tRegisterBytes destination, tStatus2& status) {
  transact(port, status, [&] { ask({kSkipROM, kReadApplicationRegister, 0}, destination, status); });
}

void tBaseTEDSHelper::writeAndLockApplicationRegister(u32 port, tConstRegisterBytes source, tStatus2& status) {
  transact(port, status, [&] {
    writeBytes({kSkipROM, kWriteApplicationRegister, 0}, source, status);
    resetAndDetectPresence(status);
    u8 readBack[kRegisterBytes] = {};
    ask({kSkipROM, kReadApplicationRegister, 0}, readBack, status);
    verify(source, readBack, 237, status);
    program({kSkipROM, kCopyAndLock, kValidationKey}, status);
  });
}

bool tBaseTEDSHelper::isApplicationRegisterLocked(u32 port, tStatus2& status) {
  bool locked = false;
  transact(port, status, [&] {
    u8 answer = 0;
    ask({kSkipROM, kReadStatusRegister, 0}, {&answer, 1}, status);
    locked = status.isNotFatal() && answer == kStatusLocked;
  });
  return locked;
}

void tBaseTEDSHelper::writeLargePartChunk(size_t address, std::span<const u8> data, tStatus2& status) {
  writeBytes({kSkipROM, kWriteScratchpad, lowByte(address), highByte(address)}, data, status);
  resetAndDetectPresence(status);

  // The part answers with its address and ending offset first, and copies only for one who repeats them.
  enum : size_t { kAddressLow, kAddressHigh, kEndingOffset, kData };
  u8 answer[kData + kWriteChunkBytes] = {};
  writeBytes({kSkipROM, kReadScratchpad}, {}, status);
  readBytes({answer, kData + data.size()}, status);
  if ((answer[kEndingOffset] & kAlreadyCopied) != 0) setTStatus2(status, kTEDSWriteFailed, {kSource, 336});
  verify(data, answer + kData, 346, status);
  resetAndDetectPresence(status);
  program({kSkipROM, kCopyScratchpad, answer[kAddressLow], answer[kAddressHigh], answer[kEndingOffset]}, status);
}

void tBaseTEDSHelper::writeSmallPartChunk(size_t address, std::span<const u8> data, tStatus2& status) {
  // A small part copies its whole scratchpad, so that is first filled from the memory, by a read of nothing.
  writeBytes({kSkipROM, kReadMemory}, {}, status);
  resetAndDetectPresence(status);
  writeBytes({kSkipROM, kWriteScratchpad, lowByte(address)}, data, status);
  resetAndDetectPresence(status);

  u8 readBack[kWriteChunkBytes] = {};
  ask({kSkipROM, kReadScratchpad, lowByte(address)}, {readBack, data.size()}, status);
  verify(data, readBack, 424, status);
  program({kSkipROM, kCopyScratchpad, kValidationKey}, status);
}

void tBaseTEDSHelper::ask(std::initializer_list<u8> command, std::span<u8> answer, tStatus2& status) {
  writeBytes(command, {}, status);
  readBytes(answer, status);
  resetAndDetectPresence(status);
}

void tBaseTEDSHelper::program(std::initializer_list<u8> command, tStatus2& status) {
  writeBytes(command, {}, status);
  sleepFor(kProgrammingTime, status);
  resetAndDetectPresence(status);
}

void tBaseTEDSHelper::startAndWait(tStatus2& status) {
  completion_.issueAndWait([&] { startOperation(status); }, status, origins_.timeout);
}

void tBaseTEDSHelper::beginTransaction(u32 port, tStatus2& status) {
  enableInterrupt(status);
  selectPort(port, status);
  selectOperation(tOperation::kOpen, status);
  startAndWait(status);
  resetAndDetectPresence(status);
}

void tBaseTEDSHelper::resetAndDetectPresence(tStatus2& status) {
  if (status.isFatal()) return;
  selectOperation(tOperation::kReset, status);
  startAndWait(status);
  if (status.isNotFatal() && !hasSensorAnswered(status)) setTStatus2(status, kTEDSNotDetected, origins_.noSensor);
}

void tBaseTEDSHelper::endTransaction(tStatus2& status) {
  runMerged(status, [&](tStatus2& step) {
    selectOperation(tOperation::kClose, step);
    startAndWait(step);
  });
  runMerged(status, [&](tStatus2& step) { disableInterrupt(step); });
}

void tBaseTEDSHelper::readBytes(std::span<u8> destination, tStatus2& status) {
  if (status.isFatal()) return;
  selectOperation(tOperation::kRead, status);
  setByteCount(static_cast<u32>(destination.size()), status);
  startAndWait(status);
  if (status.isNotFatal()) fetchBytes(destination, status);
}

void tBaseTEDSHelper::writeBytes(std::initializer_list<u8> command, std::span<const u8> data, tStatus2& status) {
  if (status.isFatal()) return;
  u8 buffer[kEngineBufferBytes] = {};
  const std::span<const u8> bytes(buffer, std::ranges::copy(data, std::ranges::copy(command, buffer).out).out);
  selectOperation(tOperation::kWrite, status);
  setByteCount(static_cast<u32>(bytes.size()), status);
  loadBytes(bytes, status);
  startAndWait(status);
}

}  // namespace nQelPellam100
