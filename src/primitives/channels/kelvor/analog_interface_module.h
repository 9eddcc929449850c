#pragma once

#include "primitives/channels/module_list.h"
#include "settings/records/kelvor_channel_data.h"

namespace nQelPellam100 {

class tKelvorAiConfigRegMap;
class tKelvorCalibrationRegMap;

/// Programs the configuration bit and the calibration words of a task's Kelvor channels. All engines share the two
/// blocks, so the caller holds the device's channel lock.
class tKelvorAnalogInterfaceChanConfigModule final : public iChannelModule {
 public:
  /// The slot of a channel that has no calibration words.
  static constexpr u32 kNoSlot = 0xFFFFFFFF;

  tKelvorAnalogInterfaceChanConfigModule(tKelvorAiConfigRegMap& configuration, tKelvorCalibrationRegMap& calibration)
      : configuration_(configuration), calibration_(calibration) {}

  void setRecords(const tSequence<tKelvorChannelEntry>& records, tStatus2& status);

  /// kBadState for a slot that does not exist. A record's channel bit other than 0 sets its channel's bit, and no
  /// other.
  void commit(tStatus2& status) override;

  /// The channels whose bit the last commit changed; all of its channels if it was the first.
  u32 getChangedChannels() const { return changedChannels_; }

 private:
  tKelvorAiConfigRegMap& configuration_;
  tKelvorCalibrationRegMap& calibration_;
  tSequence<tKelvorChannelEntry> records_;
  u32 changedChannels_ = 0;
  bool firstCommit_ = true;
};

}  // namespace nQelPellam100
