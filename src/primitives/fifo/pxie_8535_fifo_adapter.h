#pragma once

#include "primitives/fifo/table_fifo_adapter.h"

namespace nQelPellam100 {

class tPxie8535_FifoAdapterRegMap;

/// The 8535's input FIFO. It has no bit in the status word that it trusts, and asks the hardware at every interrupt.
class tPXIe_8535FIFOAdapterPrimitive final : public tTableFIFOAdapter {
 public:
  tPXIe_8535FIFOAdapterPrimitive(tPxie8535_FifoAdapterRegMap& registers, iRegisterBus& dataPort)
      : tTableFIFOAdapter(dataPort), registers_(registers) {}

  /// kBadSelector for any mode but input.
  void setTimingSettings(const tVibrexTimingPart& timing, tStatus2& status);

  /// The channel settings bring a word for the adapter, which no register of this FPGA takes.
  void setFifoValue(i32 value, const tStatus2& status) {
    if (status.isNotFatal()) fifoValue_ = value;
  }

  // The block lacks these two, which is no error here.
  bool readStatusBit3(tStatus2&) override { return false; }
  bool readStatusBit4(tStatus2&) override { return false; }

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override { disableErrorInterrupts(status); }

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  void strobeFlush(tStatus2& status) override;
  u32 readState(tStatus2& status) override;
  void writeLastPosition(u32 position, tStatus2& status) override;
  void writeTableEntry(u32 position, u32 channel, tStatus2& status) override;
  void enableErrorInterrupts(tStatus2& status);
  void disableErrorInterrupts(tStatus2& status);

  tPxie8535_FifoAdapterRegMap& registers_;
  i32 fifoValue_ = 0;
};

}  // namespace nQelPellam100
