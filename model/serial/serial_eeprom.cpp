/*
 * Simulates a serial EEPROM behind the bridge's SPI window, with a timer that stands for the write
 * cycle.
 */
#include "model/serial/serial_eeprom.h"

namespace model {
namespace {

enum tOpcode : u8 { kWrite = 0x02, kRead = 0x03, kReadStatus = 0x05, kWriteEnable = 0x06 };

constexpr u8 kWriteInProgress = 0x01;
constexpr u32 kAddressBits = 16;
constexpr tTime kWriteCycle = 1500us;
constexpr u8 kUndriven = 0xFF;

}  // namespace

tSerialEEPROM::tSerialEEPROM(tBoard& board, tImage image) : tDevice(board), bytes(std::move(image)) {
  // Pads a short image with erased bytes and cuts a long one, so that an address taken modulo
  // kSize is a valid index.
  bytes.resize(kSize, kErased);
  board.get<tSPIWindow>().attach(*this);
}

u8 tSerialEEPROM::read(const tSPICommand& command) {
  if (command.opcode == kReadStatus && !command.address) {
    return stuckBusy || writeCycle_.isRunning() ? kWriteInProgress : 0;
  }
  const bool answers = command.opcode == kRead && command.addressBits == kAddressBits && !writeCycle_.isRunning();
  return answers ? bytes[*command.address % kSize] : kUndriven;
}

void tSerialEEPROM::write(const tSPICommand& command) {
  if (writeCycle_.isRunning()) return;
  // The enable lasts for one write command: any other command in between cancels it. Reads leave
  // it alone, and commands during a write cycle do not reach this line.
  const bool enabled = std::exchange(writeEnabled_, command.opcode == kWriteEnable);
  if (!enabled || command.opcode != kWrite || command.addressBits != kAddressBits || !command.data) return;
  writtenAddresses.push_back(*command.address % kSize);
  bytes[writtenAddresses.back()] = *command.data;
  writeCycle_.once(kWriteCycle, [] {});
}

}  // namespace model
