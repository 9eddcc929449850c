#pragma once

#include "primitives/channels/module_list.h"
#include "settings/records/channel_interface_data.h"

namespace nQelPellam100 {

class iRegisterArray;
class tRegister;
struct tDeviceCaps;

/// Programs which channels a scanning module converts at each sample clock, in which order and with which range.
class tScanListChannelInterfaceModule final : public iChannelModule {
 public:
  /// kBadPointer for a device without a list of input ranges.
  tScanListChannelInterfaceModule(tRegister& countRegister, iRegisterArray& entryRegisters, const tDeviceCaps* caps,
                                  tStatus2& status);

  /// Acts whatever the status holds. More entries than there are registers are kBadState, and are not kept.
  void setEntries(const tSequence<tChannelInterfaceEntry>& entries, tStatus2& status);

  void commit(tStatus2& status) override;

 private:
  void program(tRegister& target, const tChannelInterfaceEntry& entry, tStatus2& status) const;

  tRegister& countRegister_;
  iRegisterArray& entryRegisters_;
  const tDeviceCaps* caps_;
  tSequence<tChannelInterfaceEntry> entries_;
};

}  // namespace nQelPellam100
