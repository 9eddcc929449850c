/*
 * Translates driver accesses in the window space into SPI commands for the attached target. Each
 * access is first decoded against the window, enable bit, port mode and page; if that succeeds,
 * the port's current format and opcode registers shape the command. Refused reads give all ones
 * and refused writes do nothing.
 */
#include "model/bridge/spi_window.h"

namespace model {
namespace {

constexpr tWindow kWindowSpace{0x5000, 0x1B000};
constexpr u32 kEnable = bit(7);

// Port 0's registers.
constexpr u32 kReadFormat = 1;
constexpr u32 kWriteFormat = 2;
constexpr u32 kOpcodes = 3;

tSPICommand frame(u32 format, u32 opcode, u32 address) {
  tSPICommand command;
  // A zero opcode width leaves the opcode absent, which differs from sending opcode 0.
  if (field(format, 4, 0) != 0) command.opcode = static_cast<u8>(opcode);
  command.addressBits = field(format, 21, 16);
  if (command.addressBits != 0) command.address = static_cast<u32>(address & widthMask(command.addressBits));
  return command;
}

}  // namespace

tSPIWindow::tSPIWindow(tBoard& board) : tDevice(board), ports_(board.get<tConfigPorts>()) {
  writable(0xC0, control_);
  onRead<u32>(0xC0, [this] { return control(); });
  storage(0xE0, page_);
  onRange(
      kWindowSpace.base, kWindowSpace.size,
      [this](u32 offset, u32 bits) { return read(kWindowSpace.base + offset, bits); },
      [this](u32 offset, u32 bits, u64 value) { write(kWindowSpace.base + offset, bits, static_cast<u8>(value)); });
}

u32 tSPIWindow::control() const { return neverEnables ? control_ & ~kEnable : control_; }

std::optional<u32> tSPIWindow::decode(u32 offset, u32 bits) const {
  // Control 0x10090 opens 64 KiB at 0x10000; with page 0x200000, offset 0x10004 reaches target
  // address 0x200004.
  const tWindow window{field(control_, 31, 8) << 8, bit(field(control_, 4, 0))};
  const bool open = (control() & kEnable) && ports_.isInMode(0, tConfigPorts::tMode::kSPI);
  if (!target_ || !open || bits != 8 || !window.contains(offset)) return std::nullopt;
  return page_ + (offset - window.base);
}

u64 tSPIWindow::read(u32 offset, u32 bits) {
  const auto address = decode(offset, bits);
  if (!address) return widthMask(bits);
  const auto& port = ports_.portRegisters[0];
  return target_->read(frame(port[kReadFormat], field(port[kOpcodes], 23, 16), *address));
}

void tSPIWindow::write(u32 offset, u32 bits, u8 value) {
  const auto address = decode(offset, bits);
  if (!address) return;
  const auto& port = ports_.portRegisters[0];
  tSPICommand command = frame(port[kWriteFormat], field(port[kOpcodes], 7, 0), *address);
  // With no data bits in the format the command still goes out, without the written value.
  if (field(port[kWriteFormat], 30, 24) != 0) command.data = value;
  target_->write(command);
}

}  // namespace model
