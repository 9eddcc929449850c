/*
 * Simulates the SPI flash and the register that keeps it selected. A window access first uses up
 * one command of the power budget, and is then judged against the programming, busy, enable and
 * protection states. An accepted program or erase opens an entry in the log of operations, from
 * which program() and erase() take their address.
 */
#include "model/serial/spi_flash.h"

#include <algorithm>

namespace model {
namespace {

enum tOpcode : u8 {
  kWriteStatus = 0x01,
  kProgram = 0x02,
  kRead = 0x03,
  kReadStatus = 0x05,
  kWriteEnable = 0x06,
  kEraseSector = 0x20,
  kEnableWriteStatus = 0x50,
  kEraseBlock = 0xD8,
};

constexpr u8 kBusy = 0x01;
constexpr u8 kWriteEnabled = 0x02;
constexpr u8 kBlockProtection = 0x1C;

constexpr u32 kAddressBits = 24;
constexpr u32 kPageSize = 256;
constexpr u32 kSectorSize = 0x1000;
constexpr u32 kBlockSize = 0x10000;
constexpr u8 kUndriven = 0xFF;

}  // namespace

tSPIFlash::tSPIFlash(tBoard& board, u32 size, tImage image) : tDevice(board), size_(size), bytes_(std::move(image)) {
  board.get<tSPIWindow>().attach(*this);
}

tImage tSPIFlash::contents(u32 address, u32 length) const {
  tImage bytes(length);
  for (u8& byte : bytes) byte = byteAt(address++);
  return bytes;
}

void tSPIFlash::store(u32 address, const tImage& bytes) { place(bytes_, address, bytes); }

// Release ends a running program, so the next write is taken as a command again.
void tSPIFlash::holdSelected(bool hold) {
  held_ = hold;
  if (!hold) programming_ = false;
}

// Returns to the power-up state, but the contents, the log and the selection stay.
void tSPIFlash::restorePower() {
  commandsLeft_ = kForEver;
  protected_ = true;
  writeEnabled_ = statusWriteEnabled_ = programming_ = false;
  busy_ = 0;
}

// Zero means no supply and stays zero: after cutPowerAfter(2), two commands are obeyed and the
// third is dropped.
bool tSPIFlash::takeCommand() {
  if (commandsLeft_ == 0) return false;
  --commandsLeft_;
  return true;
}

u8 tSPIFlash::read(const tSPICommand& command) {
  if (!takeCommand()) return 0;
  if (programming_) return kUndriven;
  if (command.opcode == kReadStatus && !command.address) {
    // Sampled before the countdown: with busyReads = 1, the first status read reports busy and the
    // second does not. Nothing else counts down, so a part that is not polled stays busy.
    const bool busy = stuckBusy || busy_ != 0;
    if (busy_ != 0) --busy_;
    return (busy ? kBusy : 0) | (writeEnabled_ ? kWriteEnabled : 0) | (protected_ ? kBlockProtection : 0);
  }
  const bool answers = command.opcode == kRead && command.addressBits == kAddressBits && busy_ == 0;
  return answers ? byteAt(*command.address % size_) : kUndriven;
}

void tSPIFlash::write(const tSPICommand& command) {
  if (!takeCommand()) return;
  // Has to precede the busy test, since begin() has already made the part busy when the further
  // bytes arrive.
  if (programming_) {
    // Whatever goes over the wire now is data.
    if (command.opcode) program(*command.opcode);
    if (command.data) program(*command.data);
    return;
  }
  if (!command.opcode || busy_ != 0) return;

  // The permission covers just the next opcode: 0x50, 0x01 changes the protection, but 0x50, 0x06,
  // 0x01 does not.
  const bool statusWriteEnabled = std::exchange(statusWriteEnabled_, *command.opcode == kEnableWriteStatus);
  switch (*command.opcode) {
    case kWriteEnable:
      writeEnabled_ = true;
      break;
    case kWriteStatus:
      if (statusWriteEnabled && command.data) protected_ = (*command.data & kBlockProtection) != 0;
      break;
    case kProgram:
      // The data is checked first because begin() spends the write enable and logs an operation.
      if (!command.data || !begin(command)) break;
      program(*command.data);
      programming_ = held_;
      break;
    case kEraseSector:
    case kEraseBlock:
      if (!command.data && begin(command)) erase(*command.opcode == kEraseSector ? kSectorSize : kBlockSize);
      break;
  }
}

bool tSPIFlash::begin(const tSPICommand& command) {
  // The exchange stands first, so a command refused for protection or address width uses up the
  // write enable too.
  if (!std::exchange(writeEnabled_, false) || protected_ || command.addressBits != kAddressBits) return false;
  operations.push_back({*command.opcode, *command.address % size_});
  busy_ = busyReads;
  return true;
}

void tSPIFlash::program(u8 value) {
  tOperation& operation = operations.back();
  // Addresses wrap within the page: from 0x1FE, the third byte goes to 0x100, not 0x200.
  const u32 address = operation.address / kPageSize * kPageSize + (operation.address + operation.length++) % kPageSize;
  // Programming ANDs: 0xF0 over 0x3C leaves 0x30.
  if (address != deadByte) store(address, {static_cast<u8>(byteAt(address) & value)});
}

void tSPIFlash::erase(u32 size) {
  tOperation& operation = operations.back();
  // Rounds down to the unit's start: a sector erase at 0x12345 is logged as 0x12000 with length
  // 0x1000.
  operation = {operation.opcode, operation.address / size * size, size};
  // Clamped to the stored bytes, as those beyond them read as erased anyway.
  const auto at = [this](size_t address) { return bytes_.begin() + std::min(address, bytes_.size()); };
  std::fill(at(operation.address), at(operation.address + size), kErased);
}

tFlashControl::tFlashControl(tBoard& board, u32 base) : tDevice(board, base) {
  storage(0x00, value_);
  onWrite<u32>(0x00, [&flash = board.get<tSPIFlash>()](u32 value) { flash.holdSelected(value & bit(0)); });
}

}  // namespace model
