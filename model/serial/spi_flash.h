#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "model/bridge/spi_window.h"
#include "model/serial/store_image.h"

namespace model {

// The SPI flash. It comes up write-protected, must be write-enabled for every program and erase, can only clear bits
// between erases, and answers nothing but a status read while it is busy.
class tSPIFlash : public tDevice, private iSPITarget {
 public:
  // The rest of the part, behind the image, is erased.
  tSPIFlash(tBoard& board, u32 size, tImage image = {});

  // The contents, past the SPI port.
  tImage contents(u32 address, u32 length) const;
  void store(u32 address, const tImage& bytes);
  void replaceContents(tImage image) { bytes_ = std::move(image); }

  bool isProtected() const { return protected_; }
  // While the part is kept selected, further window writes add bytes to a program command.
  void holdSelected(bool hold);

  // The part obeys this many more commands, then loses its supply: it changes no more and its output stays low.
  void cutPowerAfter(u64 commands) { commandsLeft_ = commands; }
  bool hasPower() const { return commandsLeft_ != 0; }
  void restorePower();

  // The program and erase commands that were carried out, in order.
  struct tOperation {
    u8 opcode = 0;
    u32 address = 0;
    u32 length = 0;

    friend bool operator==(const tOperation&, const tOperation&) = default;
  };
  std::vector<tOperation> operations;

  u32 busyReads = 1;  // status reads that each program or erase lasts
  bool stuckBusy = false;
  std::optional<u32> deadByte;  // will not program

 private:
  static constexpr u64 kForEver = std::numeric_limits<u64>::max();

  void write(const tSPICommand& command) override;
  u8 read(const tSPICommand& command) override;

  bool takeCommand();
  bool begin(const tSPICommand& command);
  void program(u8 value);
  void erase(u32 size);
  u8 byteAt(u32 address) const { return address < bytes_.size() ? bytes_[address] : kErased; }

  const u32 size_;
  tImage bytes_;  // as far as the part was ever programmed
  u64 commandsLeft_ = kForEver;
  bool protected_ = true;
  bool writeEnabled_ = false;
  bool statusWriteEnabled_ = false;
  bool held_ = false;
  bool programming_ = false;
  u32 busy_ = 0;
};

// The flash-control register of a module FPGA, at `base`: its bit 0 keeps the flash selected.
class tFlashControl : public tDevice {
 public:
  tFlashControl(tBoard& board, u32 base);

 private:
  u32 value_ = 0;
};

}  // namespace model
