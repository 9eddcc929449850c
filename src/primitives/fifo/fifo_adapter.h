#pragma once

#include "bus/interrupts/handlers.h"

namespace nQelPellam100 {

struct tFifoAdapterSettings;

/// The FIFO between a module's converters and its stream circuit, as every timing engine and transfer sees it. The
/// engine takes it through the task's steps. What an adapter does not offer reports kNotSupported.
class iFIFOAdapter {
 public:
  virtual ~iFIFOAdapter() = default;

  /// Also true under a failed status.
  virtual bool isEmpty(tStatus2& status) = 0;
  virtual bool readStatusBit2(tStatus2& status) = 0;
  virtual bool readStatusBit3(tStatus2& status) = 0;
  virtual bool readStatusBit4(tStatus2& status) = 0;

  /// Drops what the FIFO holds.
  virtual void flushFifo(tStatus2& status) = 0;

  // Each takes one sample out of the FIFO; 0 under a failed status.
  virtual u16 readData16(tStatus2& status) = 0;
  virtual u32 readData32(tStatus2& status) = 0;

  /// The record stays its owner's, and is read at every commit.
  virtual void attachSettings(const tFifoAdapterSettings* settings, tStatus2& status) = 0;

  virtual void commit(tStatus2& status) = 0;
  virtual void arm(tStatus2& status) = 0;
  virtual void disarm(tStatus2& status) = 0;
  virtual void uncommit(tStatus2& status) = 0;

  /// The listener hears of an overflow, on the interrupt path. Set it before `arm`.
  virtual void setListener(iInterruptListener* listener, tStatus2& status) = 0;
  virtual void clearListener(tStatus2& status) = 0;
};

}  // namespace nQelPellam100
