#pragma once

#include <array>

#include "model/core/device.h"

namespace model {

// What the bridge's configuration ports share: their number, what each can do, the mode it is in and its four
// registers. The SPI window and the I2C and FPGA-configuration engines work only on a port in their mode.
class tConfigPorts : public tDevice {
 public:
  enum class tMode : u32 { kFPGA = 1, kI2C = 3, kSPI = 4 };
  static constexpr u32 kMaxPorts = 8;

  explicit tConfigPorts(tBoard& board);

  bool isInMode(u32 port, tMode mode) const { return field(modes_, 4 * port + 3, 4 * port) == static_cast<u32>(mode); }
  u32 i2cPort() const { return field(select_, 18, 16); }
  u32 fpgaPort() const { return field(select_, 10, 8); }

  u32 portCount = 4;
  // A byte for each port: SPI on port 0, I2C on ports 1 and 2, FPGA configuration on port 3.
  u64 capabilities = 0x02'08'08'04;
  std::array<std::array<u32, 4>, kMaxPorts> portRegisters{};

 private:
  u32 select_ = 0;
  u32 modes_ = 0;
};

}  // namespace model
