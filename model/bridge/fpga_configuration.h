#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "model/bridge/config_ports.h"

namespace model {

// The bridge's FPGA-configuration engine: once started it passes the announced number of bytes to the parallel pins
// of the selected port. Bytes written before it is ready are lost.
class tFPGAConfigurationEngine : public tDevice {
 public:
  explicit tFPGAConfigurationEngine(tBoard& board);

  // The chip on the pins, which sees each byte as it arrives.
  void attach(std::function<void(u8)> target) { target_ = std::move(target); }

  // The bytes since the last start.
  const std::vector<u8>& received() const { return received_; }

  bool configured = true;  // the FPGA has loaded itself at power-up; a start clears that
  bool neverReady = false;
  std::optional<size_t> failsAfterBytes;  // reports a configuration error once that many have arrived

 private:
  void start();
  void take(u64 data, u32 bytes);
  u32 status() const;

  const tConfigPorts& ports_;
  std::function<void(u8)> target_;
  u32 control_ = 0;
  u32 byteCount_ = 0;
  bool ready_ = false;
  std::vector<u8> received_;
  tTimer starting_{schedule()};
};

}  // namespace model
