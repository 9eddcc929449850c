#pragma once

#include "primitives/fifo/table_fifo_adapter.h"

namespace nQelPellam100 {

class tSingleFifoAdapterRegMap;

/// An adapter on the single-FIFO-adapter block, with a second listener for the errors of an output task.
class tSingleFIFOAdapter : public tTableFIFOAdapter {
 public:
  bool readStatusBit3(tStatus2& status) final;
  bool readStatusBit4(tStatus2& status) final;
  void arm(tStatus2& status) override { enableErrorInterrupts(status); }
  void disarm(tStatus2& status) final;
  void uncommit(tStatus2& status) final;

  void setSecondErrorListener(iInterruptListener* listener, tStatus2& status) { secondListener_.set(listener, status); }
  void clearSecondErrorListener(tStatus2& status) { secondListener_.set(nullptr, status); }

 protected:
  /// Where the status bits that the block lacks are refused.
  struct tRefusals {
    tOrigin bit3;
    tOrigin bit4;
  };

  tSingleFIFOAdapter(tSingleFifoAdapterRegMap& registers, iRegisterBus& dataPort, const tRefusals& refusals)
      : tTableFIFOAdapter(dataPort), registers_(registers), refusals_(refusals) {}

  tSingleFifoAdapterRegMap& registers() const { return registers_; }
  const tErrorListener& secondListener() const { return secondListener_; }
  void strobeFlush(tStatus2& status) final;
  /// Only when there is a listener.
  void enableErrorInterrupts(tStatus2& status);

  virtual void writeErrorEnable(tStatus2& status) = 0;
  virtual void disableErrorInterrupts(tStatus2& status) = 0;

 private:
  u32 readState(tStatus2& status) final;
  void writeLastPosition(u32 position, tStatus2& status) final;
  void writeTableEntry(u32 position, u32 channel, tStatus2& status) final;

  tSingleFifoAdapterRegMap& registers_;
  const tRefusals refusals_;
  tErrorListener secondListener_;
};

}  // namespace nQelPellam100
