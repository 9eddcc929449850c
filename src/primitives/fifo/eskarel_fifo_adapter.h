#pragma once

#include "primitives/fifo/single_fifo_adapter.h"

namespace nQelPellam100 {

class tEskarelInputControlRegMap;

/// Eskarel's input FIFO. The acquisition engine reports its error, in bit 6 of the module's status word.
class tEskarelInputFIFOAdapterPrimitive final : public tSingleFIFOAdapter {
 public:
  tEskarelInputFIFOAdapterPrimitive(tSingleFifoAdapterRegMap& registers, tEskarelInputControlRegMap& engine,
                                    iRegisterBus& dataPort);

  /// kBadSelector for any mode but input.
  void setTimingSettings(const tVibrexTimingPart& timing, tStatus2& status);
  void commit(tStatus2& status) override;

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  void writeErrorEnable(tStatus2& status) override;
  void disableErrorInterrupts(tStatus2& status) override;

  tEskarelInputControlRegMap& engine_;
};

}  // namespace nQelPellam100
