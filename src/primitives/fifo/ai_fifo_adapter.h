#pragma once

#include <atomic>

#include "primitives/fifo/fifo_adapter.h"
#include "primitives/primitive.h"

namespace nQelPellam100 {

class iRegisterBus;
class tAiFifoAdapterRegs;

/// The analog-input FIFO adapter of the scanning modules. Its interrupt is bit 2 of the module's status word.
class tAI_FIFOAdapterPrimitive final : public iHardwarePrimitive, public iFIFOAdapter {
 public:
  /// Samples are read at the start of `dataWindow`, the module's stream-circuit window.
  tAI_FIFOAdapterPrimitive(tAiFifoAdapterRegs& registers, iRegisterBus& dataWindow)
      : registers_(registers), dataWindow_(dataWindow) {}

  bool isEmpty(tStatus2& status) override;
  bool readStatusBit2(tStatus2& status) override;
  bool readStatusBit3(tStatus2& status) override;
  bool readStatusBit4(tStatus2& status) override;
  void flushFifo(tStatus2& status) override;
  u16 readData16(tStatus2& status) override;
  u32 readData32(tStatus2& status) override;
  void attachSettings(const tFifoAdapterSettings* settings, tStatus2& status) override;
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2&) override {}
  void setListener(iInterruptListener* listener, tStatus2& status) override;
  void clearListener(tStatus2& status) override { setListener(nullptr, status); }

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  const tFifoAdapterSettings* settings_ = nullptr;
  tAiFifoAdapterRegs& registers_;
  std::atomic<iInterruptListener*> listener_ = nullptr;
  iRegisterBus& dataWindow_;
};

}  // namespace nQelPellam100
