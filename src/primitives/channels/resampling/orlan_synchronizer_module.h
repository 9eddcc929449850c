#pragma once

#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "regmaps/modules/orlan/dsp_channel.h"

namespace nQelPellam100 {

/// One of Orlan's DSP synchronizers, with the filter block beside it.
class tOrlanDspSynchronizerModule final : public tResamplingVibrexSingleDspSynchronizerModule {
 public:
  tOrlanDspSynchronizerModule(iPXIe8676_ResampTEsDspSynchronizerRegMap& synchronizer,
                              tOrlanDspChannelRegMap& filterBlock, u32 index)
      : tResamplingVibrexSingleDspSynchronizerModule(synchronizer, nullptr, index), filterBlock_(filterBlock) {}

  void setSettings(const tDspSynchronizerRecord& record, const tDualListRecord& filter, tStatus2& status);

  /// The filter, if it is enabled, and then the synchronizer.
  void commit(tStatus2& status) override;

 private:
  void loadFilter(const tDualListRecord& filter, tStatus2& status);

  tOrlanDspChannelRegMap& filterBlock_;
  // Built anew for each task, so that a lost allocation does not outlive the task.
  std::optional<tDualListRecord> filter_;
};

}  // namespace nQelPellam100
