/*
 * Translates lists of channels per group into two full images of the lane table and writes one
 * after the other. commit checks all records, builds both images, and compares the first with the
 * shared cache to find lanes that got another channel. Groups without a record stay kUnused in the
 * images, but their cache entries are kept.
 */
#include "primitives/channels/kelvor/lane_table_module.h"

#include <utility>

#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/kelvor/channel_table.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tKelvorLaneTableModule";

void tKelvorLaneTableModule::setRecords(const tSequence<tKeyedWordList>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tKelvorLaneTableModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tKeyedWordList& record : records_) {
    // The sum is made in 64 bits so that key 0xFFFFFFFF cannot wrap to 0 and pass. With 8 lanes
    // per group, key 3 needs 32 lanes and fits; key 4 needs 40 and fails.
    if (record.words.empty() || (u64{record.key} + 1) * lanesPerGroup_ > cache_.values.size())
      setTStatus2(status, kBadSelector, {kSource, __LINE__});
  }
  if (status.isFatal()) return;

  // The first table gives the spare lanes of a group its first channel; the second has only the lanes in use.
  tKelvorLanes filled;
  tKelvorLanes named;
  changedLanes_ &= ~std::exchange(explicitLanes_, 0);
  for (size_t place = 0; place < records_.size(); ++place) {
    const tKeyedWordList& record = records_[place];
    for (u32 slot = 0; slot < lanesPerGroup_; ++slot) {
      const u32 lane = lanesPerGroup_ * record.key + slot;
      if (slot < record.words.size()) {
        filled.values[lane] = named.values[lane] = record.words[slot];
        explicitLanes_ |= 1u << (lanesPerGroup_ * place + slot) % 32;
      } else {
        // With 8 lanes per group, key 1 and words {5, 7}, lanes 8 and 9 get 5 and 7, and lanes 10
        // to 15 get 5 in this image only.
        filled.values[lane] = record.words.front();
      }
    }
  }

  for (u32 lane = 0; lane < filled.values.size(); ++lane) {
    const u32 value = filled.values[lane];
    if (value != tKelvorLanes::kUnused && std::exchange(cache_.values[lane], value) != value) {
      changedLanes_ |= 1u << lane;
    }
  }
  write(filled, status);
  write(named, status);
}

void tKelvorLaneTableModule::write(const tKelvorLanes& lanes, tStatus2& status) {
  const u32* lane = lanes.values.data();
  for (auto& target : table_.words) {
    u32 word = 0;
    // The lowest lane goes in the lowest byte: lanes 5, 7, 5, 5 make 0x05050705.
    for (u32 shift = 0; shift < 32; shift += 8) word |= u32{static_cast<u8>(*lane++)} << shift;
    target.writeRegister(word, status);
  }
  table_.readStatusRegister(status);
}

}  // namespace nQelPellam100
