#pragma once

#include <span>

#include "primitives/channels/module_list.h"
#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

class tDspCoefficientPort;
struct tDeviceCaps;

inline const tSequence<u32>& tableA(const tDualListRecord& record) { return record.secondList; }
inline const tSequence<u32>& tableB(const tDualListRecord& record) { return record.firstList; }

/// Loads table A and then table B of the port's present slot. Every word is written, also one that repeats the last.
void loadCoefficientTables(tDspCoefficientPort& port, const tDualListRecord& record, tStatus2& status);

/// Loads the filter tables of one Kelvor DSP synchronizer, and remembers them to tell which channels have changed.
class tKelvorDspSynchronizerModule final : public iChannelModule {
 public:
  /// Each of the ports gets every table. Their list is copied.
  tKelvorDspSynchronizerModule(std::span<tDspCoefficientPort* const> ports, const tDeviceCaps& caps, bool simulated,
                               tStatus2& status);

  void setRecords(const tSequence<tDualListRecord>& records, tStatus2& status);

  /// kBadSelector for a slot that the synchronizer does not have.
  void commit(tStatus2& status) override;

  /// The largest delay among the records of these slots.
  u32 getMaximumDelay(u32 slots, tStatus2& status) const;

  /// The slots that the last commit loaded for the first time, or with other tables than before.
  u32 getChangedChannels() const { return changedChannels_; }

 private:
  struct tLoadedTables {
    bool valid = false;
    tSequence<u32> tableA;
    tSequence<u32> tableB;
  };

  void remember(const tDualListRecord& record, tStatus2& status);

  tSequence<tLoadedTables> loaded_;  // by slot
  u32 changedChannels_ = 0;
  tSequence<tDspCoefficientPort*> ports_;
  tSequence<tDualListRecord> records_;
  const bool simulated_;
};

}  // namespace nQelPellam100
