#pragma once

#include "model/modules/resampling/table_fifo.h"

namespace model {

// Falun's calibration input, in the analog-interface block. From a start to a stop it converts into an engine's FIFO,
// provided that its path and its acquisition were both enabled at the last apply command.
class tFalunCalInput : public tDevice {
 public:
  tFalunCalInput(tBoard& board, u32 base, tTableFifo& fifo) : tDevice(board, base), fifo_(fifo) {
    writable(0x08, configuration_);
    onRead<u32>(0x0C, [this] {
      return (apply_.isRunning() ? bit(0) : 0) | (clock_.isRunning() || stopping_.isRunning() ? bit(16) : 0);
    });
    onWrite<u32>(0x10, [this](u32 value) { command(value); });
  }

  // Assumed: the timing words are not decoded.
  tTime samplePeriod = 20us;

 private:
  static constexpr u32 kApply = bit(0);
  static constexpr u32 kPathEnabled = bit(8);
  static constexpr u32 kStart = bit(9);
  static constexpr u32 kStop = bit(10);

  void command(u32 value) {
    if (value & kApply) {
      enabled_ = (value & kPathEnabled) && (configuration_ & bit(0));
      apply_.once(20us, [] {});
    }
    if ((value & kStart) && enabled_) {
      point_ = 0;
      clock_.every(samplePeriod, [this] { fifo_.convertPoint(point_++); });
    }
    if (value & kStop) {
      clock_.stop();
      stopping_.once(20us, [] {});
    }
  }

  tTableFifo& fifo_;
  u32 configuration_ = 0;
  u32 point_ = 0;
  bool enabled_ = false;
  tTimer apply_{schedule()};
  tTimer clock_{schedule()};
  tTimer stopping_{schedule()};
};

}  // namespace model
