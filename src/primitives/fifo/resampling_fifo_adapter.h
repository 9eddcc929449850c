#pragma once

#include "primitives/fifo/single_fifo_adapter.h"

namespace nQelPellam100 {

struct tDeviceCaps;
class tResampTEsSharedResourcesRegMap;
class tResampTEsTaskManagerRegMap;

/// The FIFO of one timing engine of a resampling module. The first listener hears of an input task's errors, the
/// second of an output task's, and both of an error in what the engines share. It is given the whole status block.
class tResamplingVibrex_FIFOAdapterPrimitive final : public tSingleFIFOAdapter {
 public:
  /// `sharedErrorInterrupt` is a mask in the module-wide status word.
  tResamplingVibrex_FIFOAdapterPrimitive(tSingleFifoAdapterRegMap& registers, tResampTEsTaskManagerRegMap& taskManager,
                                         tResampTEsSharedResourcesRegMap& shared, iRegisterBus& dataPort,
                                         u32 engineIndex, u32 sharedErrorInterrupt, const tDeviceCaps& caps);

  /// kBadSelector for a mode that is neither input nor output.
  void setTimingSettings(const tVibrexTimingPart& timing, tStatus2& status);
  /// kNotSupported.
  void attachSettings(const tFifoAdapterSettings* settings, tStatus2& status) override;

  void commit(tStatus2& status) override;
  /// kArmAfterModuleError from a grave error up to the next commit.
  void arm(tStatus2& status) override;

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  void configureOutput(tStatus2& status);
  void configureInput(tStatus2& status);
  void loadSecondTable(tStatus2& status);
  void writeErrorEnable(tStatus2& status) override;
  void disableErrorInterrupts(tStatus2& status) override;
  bool handleEngineErrors(u16 word, tStatus2& status);
  bool handleSharedErrors(u16 word, tStatus2& status);

  tResampTEsTaskManagerRegMap& taskManager_;
  tResampTEsSharedResourcesRegMap& shared_;
  const tDeviceCaps& caps_;
  const u32 engineIndex_;
  const u32 sharedErrorInterrupt_;
  std::atomic<bool> errorLatched_ = false;
};

}  // namespace nQelPellam100
