/*
 * Plays the memory's side of a 1-Wire transaction. write() collects the bytes since the last reset
 * and acts as soon as a command has what it needs, while read() works out its answer from those
 * same bytes and a count of bytes sent. Memory, scratchpads and authorization outlive a reset, so
 * a master can fill a scratchpad, check it and copy it in separate transactions.
 */
#include "model/modules/teds/one_wire_memory.h"

#include <algorithm>

namespace model {
namespace {

constexpr u8 kReadROM = 0x33;
constexpr u8 kSkipROM = 0xCC;

enum tCommand : u8 {
  kWriteScratchpad = 0x0F,
  kCopyScratchpad = 0x55,
  kCopyAndLock = 0x5A,
  kReadStatus = 0x66,
  kWriteRegister = 0x99,
  kReadScratchpad = 0xAA,
  kReadRegister = 0xC3,
  kReadMemory = 0xF0,
};

// The bytes of a frame before the command's arguments.
constexpr size_t kHeader = 2;

constexpr u8 kKey = 0xA5;
constexpr u8 kCopied = 0x80;
constexpr u8 kIdle = 0xFF;
constexpr u8 kStatusLocked = 0xFC;

}  // namespace

tOneWireMemory::tOneWireMemory(size_t size) : memory(size), scratchpad_(size < 128 ? size : size == 128 ? 8 : 32) {}

void tOneWireMemory::reset() {
  received_.clear();
  sent_ = 0;
}

void tOneWireMemory::write(u8 byte) {
  received_.push_back(byte);
  if (received_.size() < kHeader || received_[0] != kSkipROM) return;
  const size_t arguments = received_.size() - kHeader;
  switch (received_[1]) {
    case kReadMemory:
      // A small part copies its scratchpad whole. Loading it here lets a master change a few bytes
      // and copy without overwriting the rest with stale ones.
      if (!isLarge()) scratchpad_ = memory;
      break;
    case kWriteScratchpad:
      if (arguments > addressBytes()) writeScratchpad();
      break;
    case kCopyScratchpad:
      copyScratchpad();
      break;
    case kWriteRegister:
      // The first argument is the address, so data starts at the second. With address 6, the third
      // data byte makes 4 arguments and lands at (6 + 4 - 2) % 8 = 0.
      if (arguments > 1) registerScratchpad_[(addressOf(1) + arguments - 2) % 8] = byte;
      break;
    case kCopyAndLock:
      if (arguments != 1 || byte != kKey || locked) break;
      applicationRegister = registerScratchpad_;
      locked = true;
      break;
    default:
      break;
  }
}

u8 tOneWireMemory::read() {
  const size_t n = sent_++;
  if (received_ == std::vector{kReadROM}) return n < rom.size() ? rom[n] : kIdle;
  if (received_.size() < kHeader || received_[0] != kSkipROM) return kIdle;
  const size_t arguments = received_.size() - kHeader;
  switch (received_[1]) {
    case kReadMemory:
      return arguments == addressBytes() ? memory[(addressOf(arguments) + n) % memory.size()] : kIdle;
    case kReadScratchpad:
      return arguments == (isLarge() ? 0 : 1) ? readScratchpad(n) : kIdle;
    case kReadRegister:
      if (arguments != 1) return kIdle;
      // Locking also switches the source from the scratchpad to the locked register. The flag
      // counts as 1 in the XOR, so it flips bit 0.
      return (locked ? applicationRegister : registerScratchpad_)[(addressOf(1) + n) % 8] ^ corruptsReadBack;
    case kReadStatus:
      return arguments == 1 && locked ? kStatusLocked : kIdle;
    default:
      return kIdle;
  }
}

// The low byte comes first: 0x20 then 0x01 gives 0x0120. The caller must have checked that the
// address bytes have arrived.
size_t tOneWireMemory::addressOf(size_t bytes) const {
  return received_[kHeader] | (bytes > 1 ? received_[kHeader + 1] << 8 : 0);
}

void tOneWireMemory::writeScratchpad() {
  const size_t index = received_.size() - 1 - kHeader - addressBytes();
  const size_t offset = (addressOf(addressBytes()) + index) % scratchpad_.size();
  scratchpad_[offset] = received_.back();
  if (!isLarge()) return;
  const auto ending = static_cast<u8>(offset | (ignoresScratchpadWrites ? kCopied : 0));
  // Rewritten for each data byte, so the ending offset is that of the last byte received.
  authorization_ = {received_[kHeader], received_[kHeader + 1], ending};
}

void tOneWireMemory::copyScratchpad() {
  const std::vector<u8> arguments(received_.begin() + kHeader, received_.end());
  if (!isLarge()) {
    if (arguments == std::vector{kKey}) memory = scratchpad_;
    return;
  }
  // This runs after each byte, so it fails until the third argument completes the match.
  if (!std::ranges::equal(arguments, authorization_)) return;
  const size_t address = addressOf(2);
  const size_t first = address % scratchpad_.size();
  // With 32-byte pages, address 0x25 and three data bytes, offsets 5 to 7 go to 0x25 to 0x27. The
  // remainder also strips kCopied from the ending offset, as both page sizes divide 0x80.
  for (size_t offset = first; offset <= authorization_[2] % scratchpad_.size(); ++offset) {
    memory[(address - first + offset) % memory.size()] = scratchpad_[offset];
  }
  authorization_[2] |= kCopied;
}

u8 tOneWireMemory::readScratchpad(size_t n) const {
  // A large part sends its three authorization bytes first, then data from the target offset on,
  // so n = 3 reads the first data byte.
  if (isLarge() && n < authorization_.size()) return authorization_[n];
  const size_t offset = isLarge() ? authorization_[0] + n - authorization_.size() : addressOf(1) + n;
  return scratchpad_[offset % scratchpad_.size()] ^ corruptsReadBack;
}

}  // namespace model
