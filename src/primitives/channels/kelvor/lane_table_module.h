#pragma once

#include <array>

#include "primitives/channels/module_list.h"
#include "settings/records/kelvor_channel_data.h"

namespace nQelPellam100 {

class tKelvorChannelTableRegMap;

/// A value for each of Kelvor's 32 lanes: the channel that feeds it. Each DSP synchronizer has a group of lanes.
struct tKelvorLanes {
  /// Names no channel.
  static constexpr u32 kUnused = 0x80;

  tKelvorLanes() { values.fill(kUnused); }

  std::array<u32, 32> values;
};

/// Connects a task's channels to the lanes of its synchronizers. All engines share the block and the cache of its
/// contents, so the caller holds the device's channel lock.
class tKelvorLaneTableModule final : public iChannelModule {
 public:
  tKelvorLaneTableModule(tKelvorChannelTableRegMap& table, tKelvorLanes& cache, u32 lanesPerGroup)
      : table_(table), cache_(cache), lanesPerGroup_(lanesPerGroup) {}

  void setRecords(const tSequence<tKeyedWordList>& records, tStatus2& status);

  /// kBadSelector, before anything changes, for a record without values or of a group that does not exist.
  void commit(tStatus2& status) override;

  /// The lanes that have got another channel. A commit forgets only those that the one before it had named.
  u32 getChangedLanes() const { return changedLanes_; }

 private:
  void write(const tKelvorLanes& lanes, tStatus2& status);

  tKelvorChannelTableRegMap& table_;
  tKelvorLanes& cache_;
  const u32 lanesPerGroup_;
  tSequence<tKeyedWordList> records_;
  u32 changedLanes_ = 0;
  u32 explicitLanes_ = 0;  // counted by the records' places in their list, not by their groups
};

}  // namespace nQelPellam100
