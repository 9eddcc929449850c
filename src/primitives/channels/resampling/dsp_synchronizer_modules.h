#pragma once

#include <optional>
#include <span>

#include "primitives/channels/module_list.h"
#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

class iPXIe8676_ResampTEsDspSynchronizerRegMap;
class tDoubleWriteRegs;

/// A module's DSP synchronizers by index. The list is the driver's, and outlives those who are given it.
using tDspSynchronizers = std::span<iPXIe8676_ResampTEsDspSynchronizerRegMap* const>;

/// Programs any of a module's DSP synchronizers, one for each record, as a part of a channel primitive.
class tResamplingVibrexDspSynchronizerModule final : public iChannelModule {
 public:
  explicit tResamplingVibrexDspSynchronizerModule(tDspSynchronizers synchronizers) : synchronizers_(synchronizers) {}

  void setRecords(const tSequence<tDspSynchronizerRecord>& records, tStatus2& status);

  /// kBadSelector, before anything is written, for a synchronizer or a channel that does not exist.
  void commit(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

 private:
  const tDspSynchronizers synchronizers_;
  tSequence<tDspSynchronizerRecord> records_;
};

/// One DSP synchronizer as a resource of its own, for the families whose tasks reserve them.
class tResamplingVibrexSingleDspSynchronizerModule : public iChannelModule {
 public:
  /// Only some synchronizers have a DSP-channel block, which takes the record's second 64-bit value.
  tResamplingVibrexSingleDspSynchronizerModule(iPXIe8676_ResampTEsDspSynchronizerRegMap& synchronizer,
                                               tDoubleWriteRegs* dspChannel, u32 index);

  u32 getIndex() const { return index_; }
  void setRecord(const tDspSynchronizerRecord& record, tStatus2& status);

  /// kBadSelector, before anything is written, for a channel that does not exist.
  void commit(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

 protected:
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): never empty
  const tDspSynchronizerRecord& record() const { return *record_; }

 private:
  iPXIe8676_ResampTEsDspSynchronizerRegMap& synchronizer_;
  tDoubleWriteRegs* const dspChannel_;
  const u32 index_;
  // Never empty. It is built anew for each task, so that a lost allocation does not outlive the task.
  std::optional<tDspSynchronizerRecord> record_;
};

}  // namespace nQelPellam100
