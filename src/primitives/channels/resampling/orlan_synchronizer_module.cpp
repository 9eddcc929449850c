/*
 * Loads the filter block from a copied record and then lets the base class commit the
 * synchronizer. setSettings has to come first, because the filter load also takes a value from the
 * synchronizer record.
 */
#include "primitives/channels/resampling/orlan_synchronizer_module.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "tOrlanDspSynchronizerModule";
}  // namespace

void tOrlanDspSynchronizerModule::setSettings(const tDspSynchronizerRecord& record, const tDualListRecord& filter,
                                              tStatus2& status) {
  if (status.isFatal()) return;
  reportFailure(filter_.emplace(filter), status, {kSource, __LINE__});
  setRecord(record, status);
}

void tOrlanDspSynchronizerModule::commit(tStatus2& status) {
  if (status.isFatal()) return;
  // Without settings, or with the filter disabled, the filter block keeps its contents.
  if (filter_ && filter_->enable != 0) loadFilter(*filter_, status);
  tResamplingVibrexSingleDspSynchronizerModule::commit(status);
}

void tOrlanDspSynchronizerModule::loadFilter(const tDualListRecord& filter, tStatus2& status) {
  // Written one higher than the record's count: 7 goes out as 8.
  filterBlock_.reg000.writeBits7To0(filter.count + 1, status, true);
  reportFailure(filter.secondList, status, {kSource, __LINE__});
  for (const u32 word : filter.secondList) filterBlock_.reg004.writeBits24To0(word, status, true);
  filterBlock_.reg008.writeBits6To0(record().word5 - 1, status);
  filterBlock_.readStatusRegister(status);
}

}  // namespace nQelPellam100
