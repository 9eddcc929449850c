#pragma once

#include <qel/types.h>

#include <array>
#include <vector>

namespace model {

// The 1-Wire EEPROM in a sensor. Parts below 128 bytes have one address byte and a scratchpad as large as their memory,
// which they copy whole. Larger ones have two, and a scratchpad of one page: 8 bytes for 128, otherwise 32.
class tOneWireMemory {
 public:
  explicit tOneWireMemory(size_t size);

  // The line. A read that no command has asked for sees it idle, all ones.
  void reset();
  void write(u8 byte);
  u8 read();

  std::vector<u8> memory;
  std::array<u8, 8> rom = {0x14, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  std::array<u8, 8> applicationRegister{};
  bool locked = false;

  // The scratchpads read back with a bit flipped.
  bool corruptsReadBack = false;
  // A large part's scratchpad reads back as already copied.
  bool ignoresScratchpadWrites = false;

 private:
  bool isLarge() const { return memory.size() >= 128; }
  size_t addressBytes() const { return isLarge() ? 2 : 1; }
  size_t addressOf(size_t bytes) const;
  void writeScratchpad();
  void copyScratchpad();
  u8 readScratchpad(size_t n) const;

  // Since the last reset.
  std::vector<u8> received_;
  size_t sent_ = 0;

  std::vector<u8> scratchpad_;
  std::array<u8, 8> registerScratchpad_{};
  // A large part's target address and ending offset.
  std::array<u8, 3> authorization_{};
};

}  // namespace model
