/*
 * Streams the two tables of each record into the record's slot on every port, and keeps a copy by
 * slot to compare with at the next commit. Records are set first; commit then loads them in list
 * order and works out the mask of changed channels. The delay query reads the records alone, so it
 * can also be asked before a commit.
 */
#include "primitives/channels/resampling/coefficient_module.h"

#include <algorithm>

#include "frame/caps/device_caps.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/resampling/dsp_coefficient_port.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKelvorDspSynchronizerModule";

// The remainder keeps the shift below 32, so slots 32 apart share a bit: slot 33 gives the mask
// 0x2, as slot 1 does.
constexpr u32 bitOfSlot(u32 slot) { return 1u << slot % 32; }

}  // namespace

void loadCoefficientTables(tDspCoefficientPort& port, const tDualListRecord& record, tStatus2& status) {
  port.control.writeLoadTableA(1, status, true);
  for (const u32 word : tableA(record)) port.data.writeRegister(word, status, true);
  port.control.writeLoadTableB(1, status, true);
  for (const u32 word : tableB(record)) port.data.writeRegister(word, status, true);
  port.readStatusRegister(status);
}

tKelvorDspSynchronizerModule::tKelvorDspSynchronizerModule(std::span<tDspCoefficientPort* const> ports,
                                                           const tDeviceCaps& caps, bool simulated, tStatus2& status)
    : simulated_(simulated) {
  loaded_.resize(caps.laneCount);
  ports_.assign(ports);
  reportFailure(loaded_, status, {kSource, __LINE__});
  reportFailure(ports_, status, {kSource, __LINE__});
}

void tKelvorDspSynchronizerModule::setRecords(const tSequence<tDualListRecord>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tKelvorDspSynchronizerModule::commit(tStatus2& status) {
  if (status.isFatal() || simulated_) return;
  changedChannels_ = 0;
  reportFailure(records_, status, {kSource, __LINE__});
  // Slots are checked one record at a time, so the records before a bad one are already loaded
  // when kBadSelector ends the loop.
  for (const tDualListRecord& record : records_) {
    if (record.slot >= loaded_.size()) setTStatus2(status, kBadSelector, {kSource, __LINE__});
    if (status.isFatal()) return;
    for (tDspCoefficientPort* port : ports_) {
      port->control.setSlot(record.slot, status);
      loadCoefficientTables(*port, record, status);
    }
    remember(record, status);
  }
}

u32 tKelvorDspSynchronizerModule::getMaximumDelay(u32 slots, tStatus2& status) const {
  if (status.isFatal()) return 0;
  u32 delay = 0;
  for (const tDualListRecord& record : records_) {
    if (slots & bitOfSlot(record.slot)) delay = std::max(delay, record.delay);
  }
  return delay;
}

void tKelvorDspSynchronizerModule::remember(const tDualListRecord& record, tStatus2& status) {
  tLoadedTables& loaded = loaded_[record.slot];
  // Equal tables leave the slot's bit clear, although the ports have been written again.
  if (loaded.valid && loaded.tableA == tableA(record) && loaded.tableB == tableB(record)) return;
  changedChannels_ |= bitOfSlot(record.slot);
  copySettingsList(loaded.tableA, tableA(record), status, {kSource, __LINE__});
  copySettingsList(loaded.tableB, tableB(record), status, {kSource, __LINE__});
  // A failure in the writes or the copies leaves the slot invalid, so the next commit counts it as
  // changed even if its tables are the same.
  loaded.valid = status.isNotFatal();
}

}  // namespace nQelPellam100
