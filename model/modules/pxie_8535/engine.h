#pragma once

#include "model/controller/interrupt_sources.h"

namespace model {

class t8535FrontEnd;
class tClocking;
class tTableFifo;

// The 8535's timing engine, with the reset of its data path and the error interrupt of its FIFO. Its base is the
// FPGA's.
class t8535Engine : public tDevice {
 public:
  static constexpr u32 kFifoError = bit(6);

  t8535Engine(tBoard& board, tEndpoint& endpoint, const tClocking& clocking, const t8535FrontEnd& frontEnd,
              tTableFifo& fifo);

  // Converts only while armed, with a clock mode, a PLL in use, and a front end that is ready for each listed channel.
  bool convertPoint();

  bool isArmed() const { return armed_; }
  u32 clockMode() const { return clockMode_; }

  tInterruptSources interrupts;
  bool ignoresCommands = false;

 private:
  const tClocking& clocking_;
  const t8535FrontEnd& frontEnd_;
  tTableFifo& fifo_;
  bool armed_ = false;
  u32 clockMode_ = 0;
  u32 point_ = 0;
  tTimer handshake_{schedule()};
};

}  // namespace model
