#pragma once

#include "model/controller/interrupt_sources.h"

namespace model {

// The error flags of a resampling module's shared-resources block: one for each FIFO adapter.
class tSharedErrors : public tDevice {
 public:
  // `interrupt` is a mask in the endpoint's first word.
  tSharedErrors(tBoard& board, u32 base, tEndpoint& endpoint, u32 interrupt)
      : tDevice(board, base), interrupts_(endpoint, 0), interrupt_(interrupt) {
    onWrite<u32>(0x08, [this](u32 acknowledged) {
      errors_ &= ~acknowledged;
      if (errors_ == 0) interrupts_.acknowledge(interrupt_);
    });
    onWrite<u32>(0x0C, [this](u32 command) {
      if (command & bit(0)) interrupts_.enable(interrupt_);
    });
    readable(0x10, errors_);
  }

  void fail(u32 errors) {
    errors_ |= errors;
    interrupts_.raise(interrupt_);
  }
  u32 errors() const { return errors_; }

 private:
  tInterruptSources interrupts_;
  const u32 interrupt_;
  u32 errors_ = 0;
};

}  // namespace model
