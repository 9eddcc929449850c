#pragma once

#include <array>

#include "model/controller/interrupt_sources.h"

namespace model {

// The temperature-sensor interface of a resampling module or the 8535.
class tTemperatureSensors : public tDevice {
 public:
  static constexpr u32 kCount = 3;

  // `interruptBit` is a bit number in the endpoint's first word.
  tTemperatureSensors(tBoard& board, u32 base, tEndpoint& endpoint, u32 interruptBit);

  // The alarm flag rises with the heat, and can be acknowledged only once it is over.
  void setTooHot(u32 sensor, bool tooHot);
  bool isAlarmEnabled(u32 sensor) const { return sensors_.at(sensor).enabled; }

  // 10 bits, in two's complement.
  std::array<u32, kCount> codes = {100, 104, 108};

  tInterruptSources interrupts;
  // Its bit in the endpoint's first word.
  u32 interrupt() const { return interrupt_; }

 private:
  struct tSensor {
    bool tooHot = false;
    bool flag = false;
    bool enabled = false;
  };

  void command(tSensor& sensor, u32 value);
  void updateInterrupt();

  const u32 interrupt_;
  std::array<tSensor, kCount> sensors_{};
};

}  // namespace model
