#pragma once

#include <optional>

#include "model/bridge/config_ports.h"

namespace model {

// What one window access puts on the wires. A part is absent when the port's format gives it no bits.
struct tSPICommand {
  std::optional<u8> opcode;
  std::optional<u32> address;  // cut to `addressBits`
  u32 addressBits = 0;
  std::optional<u8> data;  // writes only

  friend bool operator==(const tSPICommand&, const tSPICommand&) = default;
};

// A chip on the SPI port.
class iSPITarget {
 public:
  virtual void write(const tSPICommand& command) = 0;
  virtual u8 read(const tSPICommand& command) = 0;

 protected:
  ~iSPITarget() = default;
};

// The memory window of port 0: each byte access inside it runs one SPI command, in the format that the port's
// registers hold. Anything else in the window space reads all ones.
class tSPIWindow : public tDevice {
 public:
  explicit tSPIWindow(tBoard& board);

  void attach(iSPITarget& target) { target_ = &target; }

  u32 page() const { return page_; }

  bool neverEnables = false;  // the enable bit reads 0 and the window stays shut

 private:
  u32 control() const;
  // The target's address that an access reaches, if any.
  std::optional<u32> decode(u32 offset, u32 bits) const;
  u64 read(u32 offset, u32 bits);
  void write(u32 offset, u32 bits, u8 value);

  const tConfigPorts& ports_;
  iSPITarget* target_ = nullptr;
  u32 control_ = 0;
  u32 page_ = 0;
};

}  // namespace model
