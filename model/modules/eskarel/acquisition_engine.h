#pragma once

#include <array>
#include <vector>

#include "model/controller/interrupt_sources.h"
#include "model/modules/resampling/table_fifo.h"

namespace model {

// Eskarel's acquisition engine with its channels' lists. From the start command to the disarm command, each sample
// clock converts the channels of the FIFO's table, provided that every one of them has a finished list.
class tEskarelEngine : public tDevice {
 public:
  static constexpr u32 kChannelCount = 8;

  // The sources in the module's status word.
  static constexpr u32 kOverrun = bit(5);
  static constexpr u32 kFifoError = bit(6);
  static constexpr u32 kSample = bit(8);

  tEskarelEngine(tBoard& board, u32 base, tEndpoint& endpoint, tTableFifo& fifo);

  // False when nothing was converted.
  bool convertPoint();
  bool isRunning() const { return running_; }

  // Raise `kOverrun` here to make the engine report one.
  tInterruptSources interrupts;
  // The entries as they were written.
  std::array<std::vector<u32>, kChannelCount> lists;
  bool stuckBusy = false;

 private:
  void command(u32 value);
  u32 state() const;
  bool hasFinishedList(u32 channel) const;

  tTableFifo& fifo_;
  bool running_ = false;
  u32 point_ = 0;
  tTimer starting_{schedule()};
};

}  // namespace model
