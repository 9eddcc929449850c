#pragma once

#include <array>
#include <map>
#include <vector>

#include "model/core/device.h"

// The small blocks that several resampling modules have.
namespace model {

// Latched errors: a register for each kind, a bit for each channel. Writing a one clears a flag.
class tChannelErrors : public tDevice {
 public:
  // Where the next block starts early, the last register is not there.
  tChannelErrors(tBoard& board, u32 base, u32 kinds) : tDevice(board, base) {
    for (u32 kind = 0; kind < kinds; ++kind) {
      readable(4 * kind, flags.at(kind));
      onWrite<u32>(4 * kind, [this, kind](u32 channels) { flags[kind] &= ~channels; });
    }
  }

  std::array<u32, 9> flags{};
};

// Latched faults of the power supplies.
class tPowerSupplyMonitor : public tDevice {
 public:
  tPowerSupplyMonitor(tBoard& board, u32 base) : tDevice(board, base) {
    readable(0x00, faults);
    onWrite<u32>(0x00, [this](u32 command) {
      if (command & bit(2)) faults = 0;
    });
  }

  u32 faults = 0;
};

// The port through which the filter tables of a channel slot are loaded, word by word.
class tCoefficientPort : public tDevice {
 public:
  tCoefficientPort(tBoard& board, u32 base) : tDevice(board, base) {
    onWrite<u32>(0x00, [this](u32 control) {
      if ((control & (bit(0) | bit(1))) == 0) return;
      loading_ = &(control & bit(0) ? tablesA : tablesB)[field(control, 20, 16)];
      loading_->clear();
    });
    onWrite<u32>(0x04, [this](u32 word) {
      if (loading_ != nullptr) loading_->push_back(word);
    });
  }

  // By slot.
  std::map<u32, std::vector<u32>> tablesA;
  std::map<u32, std::vector<u32>> tablesB;

 private:
  std::vector<u32>* loading_ = nullptr;
};

}  // namespace model
