#pragma once

#include <array>
#include <vector>

#include "model/core/device.h"

// The analog side of a Lumbra module. Where a register serves all four channels, byte c is channel c's.
namespace model {

// The excitation DACs.
class tLumbraExcitation : public tDevice {
 public:
  tLumbraExcitation(tBoard& board, u32 base);

  bool isOn(u32 channel) const { return (state_ & kOn << 8 * channel) != 0; }

  u32 selectors = 0;

 private:
  // Assumed: each pair of commands sets and clears the flag at the place of its first.
  static constexpr u32 kOn = bit(4);
  static constexpr u32 kFlags = 0x15151515;

  u32 state_ = 0;
};

// The measurement DSP of one channel.
class tLumbraDsp : public tDevice {
 public:
  tLumbraDsp(tBoard& board, u32 base);

  // Those since the last load began.
  std::vector<i32> coefficients;

 private:
  u32 control_ = 0;
  bool loading_ = false;
};

// The analog board: the channels' selectors, the source of the raw stream, and the fault detection with its self-test.
class tLumbraAnalogBoard : public tDevice {
 public:
  tLumbraAnalogBoard(tBoard& board, u32 base);

  bool isDetecting() const { return (control_ & bit(9)) != 0; }

  // Assumed: a command clears the flag at its own place.
  u32 faults = 0;
  // What the next self-test measures; those of a healthy board.
  std::array<u32, 8> measurements = {0x2A00CD00, 0x5B00B700, 0xB500A400, 0xAA00AA00,
                                     0x0200B500, 0xDC00DA00, 0x7B00AD00, 0x44005100};

 private:
  void writeControl(u32 value);

  std::array<u32, 4> channels_{};
  u32 control_ = 0;
  std::array<u32, 8> results_{};
  tTimer selecting_{schedule()};
  tTimer busy_{schedule()};
  tTimer measuring_{schedule()};
};

}  // namespace model
