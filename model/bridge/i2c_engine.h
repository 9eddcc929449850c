#pragma once

#include <map>
#include <optional>
#include <utility>

#include "model/bridge/config_ports.h"

namespace model {

// A chip on an I2C port. The first byte written to it sets its register pointer; the engine keeps that for it.
class iI2CTarget {
 public:
  virtual void writeRegister(u8 pointer, u8 value) = 0;
  // `index` counts the bytes of one read, for registers wider than a byte.
  virtual u8 readRegister(u8 pointer, u32 index) = 0;

  bool neverAcknowledges = false;

 protected:
  ~iI2CTarget() = default;
};

// The bridge's one I2C master, which serves the selected port. Each command is one byte on the wires and takes time;
// a command given while the engine is busy is lost.
class tI2CEngine : public tDevice {
 public:
  explicit tI2CEngine(tBoard& board);

  // `addressByte` is the 8-bit form, with the read bit clear.
  void attach(u32 port, u8 addressByte, iI2CTarget& target) { chips_[{port, addressByte}] = {&target}; }

  bool stuckBusy = false;

 private:
  struct tChip {
    iI2CTarget* target = nullptr;
    u8 pointer = 0;
  };

  void step(u32 command);
  bool address(u8 byte);
  bool send(u8 byte);
  u8 receive();

  const tConfigPorts& ports_;
  std::map<std::pair<u32, u8>, tChip> chips_;
  tChip* addressed_ = nullptr;
  bool reading_ = false;
  u32 byteIndex_ = 0;  // since the address
  u32 result_ = 0;
  tTimer busy_{schedule()};
};

}  // namespace model
