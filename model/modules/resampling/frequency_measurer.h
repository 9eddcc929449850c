#pragma once

#include "model/core/device.h"

namespace model {

// The counter that measures a resampling module's TCXO.
class tFrequencyMeasurer : public tDevice {
 public:
  tFrequencyMeasurer(tBoard& board, u32 base) : tDevice(board, base) {
    onWrite<u32>(0x00, [this](u32 value) {
      if (value & kAbort) gate_.stop();
      if (value & kStart) start();
    });
    onRead<u32>(0x00, [this] { return stuckBusy || gate_.isRunning() ? kBusy : 0; });
    readable(0x04, result_);
  }

  // What a measurement gives.
  u32 count = 10'000'000;
  bool valid = true;
  bool stuckBusy = false;
  tTime gateTime = 100us;  // how long a measurement keeps the counter busy

 private:
  static constexpr u32 kStart = bit(0);
  static constexpr u32 kAbort = bit(1);
  static constexpr u32 kBusy = bit(0);
  static constexpr u32 kValid = bit(24);

  void start() {
    result_ = 0;
    gate_.once(gateTime, [this] { result_ = (count & (kValid - 1)) | (valid ? kValid : 0); });
  }

  u32 result_ = 0;
  tTimer gate_{schedule()};
};

}  // namespace model
