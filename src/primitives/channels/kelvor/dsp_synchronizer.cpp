/*
 * Routes each operation of a lane group to whichever of two blocks the settings named. setSettings
 * stores the index that select later matches against both blocks, so it has to come before any
 * other call. The task steps pass through forward, and the two queries shift masks between the
 * group's eight lanes and the whole module's.
 */
#include "primitives/channels/kelvor/dsp_synchronizer.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKelvorDspSynchronizerPrimitive";

}  // namespace

void tKelvorDspSynchronizerPrimitive::setSettings(const tDspSynchronizerRecord& record,
                                                  const tSequence<tDualListRecord>& tables, tStatus2& status) {
  if (status.isFatal()) return;
  // Must be set before select, which searches by it.
  index_ = record.index;
  tKelvorDspBlock* const block = select(status, {kSource, __LINE__});
  if (block == nullptr) return;
  block->synchronizer.setRecord(record, status);
  block->coefficients.setRecords(tables, status);
}

u32 tKelvorDspSynchronizerPrimitive::getChangedLanes(tStatus2& status) const {
  const tKelvorDspBlock* const block = select(status, {kSource, 145});
  // Index 5 is place 1 of its half, so its first lane is 8 and a block mask of 0x03 becomes
  // 0x0300. Index 1 has the same lanes.
  return block == nullptr ? 0 : block->coefficients.getChangedChannels() << firstLane();
}

u32 tKelvorDspSynchronizerPrimitive::getMaximumDelay(u32 lanes, tStatus2& status) const {
  const tKelvorDspBlock* const block = select(status, {kSource, __LINE__});
  // The shift and the cast leave just this group's lanes: for first lane 8, 0x00FF0300 becomes
  // 0x03.
  return block == nullptr ? 0 : block->coefficients.getMaximumDelay(static_cast<u8>(lanes >> firstLane()), status);
}

tKelvorDspBlock* tKelvorDspSynchronizerPrimitive::select(tStatus2& status, const tOrigin& origin) const {
  if (status.isFatal()) return nullptr;
  for (tKelvorDspBlock* const block : blocks_) {
    if (block->synchronizer.getIndex() == index_) return block;
  }
  setTStatus2(status, kBadState, origin);
  return nullptr;
}

void tKelvorDspSynchronizerPrimitive::forward(void (iTaskSteps::*step)(tStatus2&), tStatus2& status) {
  tKelvorDspBlock* const block = select(status, {kSource, __LINE__});
  // Every step, stop and uncommit included, reaches the synchronizer before the coefficients.
  if (block == nullptr) return;
  (block->synchronizer.*step)(status);
  (block->coefficients.*step)(status);
}

}  // namespace nQelPellam100
