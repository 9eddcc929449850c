/*
 * Answers and applies the EEPROM's frames on an image held in memory. A write needs a write-enable
 * frame before it and starts a write cycle, during which only status reads are answered and
 * finished frames leave the memory as it is.
 */
#include "model/accessories/eeprom.h"

namespace model {

namespace {

enum tOpcode : u8 { kWriteStatus = 0x01, kWrite = 0x02, kRead = 0x03, kReadStatus = 0x05, kWriteEnable = 0x06 };

constexpr u8 kWriteInProgress = 0x01;
constexpr u32 kPageSize = 16;

}  // namespace

tAccessoryEEPROM::tAccessoryEEPROM(const tSchedule& schedule, tImage image)
    : bytes(std::move(image)), schedule_(schedule) {
  // Pads or cuts the image to 2048 bytes, so that an address taken modulo kSize is in range.
  bytes.resize(kSize, kErased);
}

u8 tAccessoryEEPROM::answer(const tImage& frame) const {
  if (frame[0] == kReadStatus && frame.size() > 1) return protection | (isBusy() ? kWriteInProgress : 0);
  if (frame[0] != kRead || frame.size() <= kAddressedHeaderSize || isBusy()) return 0;
  const u8 value = bytes[(addressOf(frame) + frame.size() - kAddressedHeaderSize - 1) % kSize];
  return noisyReads > 0 ? static_cast<u8>(~value) : value;
}

void tAccessoryEEPROM::finish(const tImage& frame) {
  // Counted down at the end of the frame, so that all its data bytes come out inverted.
  if (frame[0] == kRead && noisyReads > 0) --noisyReads;
  if (isBusy()) return;
  if (frame == tImage{kWriteEnable}) writeEnabled_ = true;
  // The enable is used up here, even if the write is then refused.
  if ((frame[0] != kWrite && frame[0] != kWriteStatus) || !std::exchange(writeEnabled_, false)) return;

  if (frame[0] == kWriteStatus && frame.size() > 1) {
    if (!stuckProtection) protection = frame[1] & kProtectionBits;
  } else if (frame[0] == kWrite && frame.size() > kAddressedHeaderSize && protection != kProtectionBits) {
    // The address wraps within its page.
    const u32 address = addressOf(frame) % kSize;
    for (size_t n = 0; n + kAddressedHeaderSize < frame.size(); ++n) {
      // Three bytes written from address 30 go to 30, 31 and then 16.
      bytes[address - address % kPageSize + (address + n) % kPageSize] = frame[kAddressedHeaderSize + n];
    }
  } else {
    return;
  }
  busyUntil_ = schedule_.now() + writeCycle;
}

}  // namespace model
