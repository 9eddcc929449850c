/*
 * Turns reads, writes and protection changes into serial EEPROM commands. Each change keeps the
 * same order, enable, command, wait until the busy bit clears, and ends in a check against what
 * the EEPROM then reports.
 */
#include "accessories/eeprom/eeprom_primitive.h"

#include <algorithm>

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "storage/buffer.h"

namespace nQelPellam100 {

namespace {

constexpr char kSource[] = "tAccEEPROMPrimitive";

constexpr u8 kWriteStatus = 0x01;
constexpr u8 kWriteData = 0x02;
constexpr u8 kReadData = 0x03;
constexpr u8 kReadStatus = 0x05;
constexpr u8 kWriteEnable = 0x06;

constexpr u8 kBusy = 0x01;
constexpr u8 kProtected = 0x0C;
constexpr u32 kPageSize = 16;

constexpr tPoll kWriteCycle = {.limit = 50_ms,
                               .onTimeout = kStorageWriteTimeout,
                               .verdict = tVerdict::kLastRead,
                               .leaveOnError = true,
                               .origin = {kSource, 137},
                               .timebase = tTimebaseChoice::kPrecise};

}  // namespace

void tAccEEPROMPrimitive::read(tBytes bytes, u32 address, tStatus2& status) {
  communicator_.readBytes(kReadData, address, bytes, status);
}

void tAccEEPROMPrimitive::write(tConstBytes bytes, u32 address, tStatus2& status) {
  for (u32 done = 0; done < bytes.size() && status.isNotFatal();) {
    // Cuts at page borders, since a serial EEPROM wraps within the page instead of moving on: 30
    // bytes at address 10 go out as 6, 16 and 8.
    const u32 count = static_cast<u32>(std::min<size_t>(bytes.size() - done, kPageSize - (address + done) % kPageSize));
    // Serial EEPROMs drop the write enable after each write, so every page needs its own.
    enableWrite(status);
    communicator_.writeBytes(kWriteData, address + done, bytes.subspan(done, count), status);
    waitWhileBusy(status);
    done += count;
  }

  tSequence<u8> stored = allocateBuffer(bytes.size(), status, {kSource, __LINE__});
  read(stored, address, status);
  // A write that the EEPROM ignored, as it does while protected, shows up here.
  if (status.isNotFatal() && !std::ranges::equal(stored, bytes)) setTStatus2(status, kStorageCorrupt, {kSource, 72});
}

void tAccEEPROMPrimitive::setWriteProtect(bool protect, tStatus2& status) {
  // Only the two protection bits change: 0x82 becomes 0x8E when protecting, and 0x8E becomes 0x82
  // when lifting it.
  const u8 wanted = (readStatusRegister(status) & ~kProtected) | (protect ? kProtected : 0);
  enableWrite(status);
  communicator_.writeBytesNoAddress(kWriteStatus, {&wanted, 1}, status);
  waitWhileBusy(status);
  if (isWriteProtected(status) != protect) setTStatus2(status, kHardwareTimeout, {kSource, 104});
}

bool tAccEEPROMPrimitive::isWriteProtected(tStatus2& status) {
  // Both bits must be set; one alone counts as unprotected, and so does a failed read.
  return (readStatusRegister(status) & kProtected) == kProtected && status.isNotFatal();
}

u8 tAccEEPROMPrimitive::readStatusRegister(tStatus2& status) {
  u8 value = 0;
  communicator_.readBytesNoAddress(kReadStatus, {&value, 1}, status);
  return value;
}

void tAccEEPROMPrimitive::enableWrite(tStatus2& status) { communicator_.writeBytesNoAddress(kWriteEnable, {}, status); }

void tAccEEPROMPrimitive::waitWhileBusy(tStatus2& status) {
  pollUntil(kWriteCycle, status, [&] { return (readStatusRegister(status) & kBusy) == 0; });
}

}  // namespace nQelPellam100
