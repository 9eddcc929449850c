#pragma once

#include <array>

#include "primitives/channels/resampling/coefficient_module.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"

namespace nQelPellam100 {

/// One of Kelvor's eight synchronizer blocks, with the loader of its filter tables.
struct tKelvorDspBlock {
  tResamplingVibrexSingleDspSynchronizerModule synchronizer;
  tKelvorDspSynchronizerModule coefficients;
};

/// A group of eight lanes, as a task reserves it. Either of two blocks can serve it, one in each half of the module,
/// and the task's settings say which. Each operation is kBadState while they name neither.
class tKelvorDspSynchronizerPrimitive final : public iChannelModule {
 public:
  static constexpr u32 kLanes = 8;
  static constexpr u32 kBlocksPerHalf = 4;

  tKelvorDspSynchronizerPrimitive(tKelvorDspBlock& lower, tKelvorDspBlock& upper) : blocks_{&lower, &upper} {}

  void setSettings(const tDspSynchronizerRecord& record, const tSequence<tDualListRecord>& tables, tStatus2& status);

  void commit(tStatus2& status) override { forward(&iTaskSteps::commit, status); }
  void arm(tStatus2& status) override { forward(&iTaskSteps::arm, status); }
  void start(tStatus2& status) override { forward(&iTaskSteps::start, status); }
  void stop(tStatus2& status) override { forward(&iTaskSteps::stop, status); }
  void disarm(tStatus2& status) override { forward(&iTaskSteps::disarm, status); }
  void uncommit(tStatus2& status) override { forward(&iTaskSteps::uncommit, status); }

  // Both masks are over all of the module's lanes.

  /// Those whose filter the last commit changed.
  u32 getChangedLanes(tStatus2& status) const;
  /// The longest filter delay of those of the lanes that are this group's.
  u32 getMaximumDelay(u32 lanes, tStatus2& status) const;

 private:
  /// Null exactly when the status holds an error.
  tKelvorDspBlock* select(tStatus2& status, const tOrigin& origin) const;
  void forward(void (iTaskSteps::*step)(tStatus2&), tStatus2& status);
  u32 firstLane() const { return index_ % kBlocksPerHalf * kLanes; }

  const std::array<tKelvorDspBlock*, 2> blocks_;
  u32 index_ = 0;
};

}  // namespace nQelPellam100
