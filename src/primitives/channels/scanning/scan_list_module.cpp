/*
 * Turns a list of channel entries into a count register and one register for each entry.
 * setEntries keeps a copy and refuses a list longer than the register array, so commit can index
 * the registers by list position. Each input range is looked up in the device's capabilities for
 * its gain code and flag.
 */
#include "primitives/channels/scanning/scan_list_module.h"

#include "frame/caps/caps_list.h"
#include "primitives/channels/settings_copy.h"
#include "primitives/translators/channel_translators.h"
#include "registers/register_array.h"
#include "regmaps/modules/scanned/scan_entry.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tScanListChannelInterfaceModule";

tScanListChannelInterfaceModule::tScanListChannelInterfaceModule(tRegister& countRegister,
                                                                 iRegisterArray& entryRegisters,
                                                                 const tDeviceCaps* caps, tStatus2& status)
    : countRegister_(countRegister), entryRegisters_(entryRegisters), caps_(caps) {
  // commit relies on this check, for program dereferences caps_ without testing it.
  if (caps == nullptr || caps->intervals.empty()) setTStatus2(status, kBadPointer, {kSource, __LINE__});
}

void tScanListChannelInterfaceModule::setEntries(const tSequence<tChannelInterfaceEntry>& entries, tStatus2& status) {
  copySettingsList(entries_, entries, entryRegisters_.size(), {kSource, __LINE__}, status, {kSource, __LINE__});
}

void tScanListChannelInterfaceModule::commit(tStatus2& status) {
  if (status.isFatal()) return;
  countRegister_.writeRegister(entries_.size(), status);
  // Stops at the first entry that fails; the count and the entries before it have been written by
  // then.
  for (u32 i = 0; i < entries_.size() && status.isNotFatal(); ++i) {
    program(entryRegisters_.at(i, status), entries_[i], status);
  }
}

void tScanListChannelInterfaceModule::program(tRegister& target, const tChannelInterfaceEntry& entry,
                                              tStatus2& status) const {
  using namespace nScanEntry;
  target.setBits(kChannel, entry.channel, status);
  target.setBits(kConfiguration, translateScanChannelConfiguration(entry.channelConfiguration, status), status);

  const tRangeCaps* interval = tCapsList::findRange(caps_->intervals, entry.range, status);
  // A range that the device does not list has no gain code. The return also keeps the null pointer
  // from being used below.
  if (interval == nullptr) {
    setTStatus2(status, kBadState, {kSource, __LINE__});
    return;
  }
  target.setBits(kGain, interval->code, status);
  target.setBits(kRangeFlag, interval->flag, status);

  target.setBits(kThreeBitSetting, entry.byte1, status);
  target.setBits(kFourBitSetting, entry.byte2, status);
  // The one field that goes through writeBits, after the setBits calls for the others; keep it
  // last.
  target.writeBits(kCoupling, translateCoupling(entry.coupling, status), status);
}

}  // namespace nQelPellam100
