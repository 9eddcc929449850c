#pragma once

#include "primitives/channels/module_list.h"
#include "settings/records/channel_interface_data.h"

namespace nQelPellam100 {

class iRegisterArray;

/// Programs the bridge of each Gorsk channel. Record i belongs to channel i.
class tBridgeConfigChannelInterfaceModule final : public iChannelModule {
 public:
  explicit tBridgeConfigChannelInterfaceModule(iRegisterArray& registers) : registers_(registers) {}

  /// Acts whatever the status holds. More records than there are channels are kBadState, and are not kept.
  void setRecords(const tSequence<tGorskChannelEntry>& records, tStatus2& status);

  /// Whether the next commit makes a change after which the channels have to settle.
  bool needsSettling(tStatus2& status) const;

  void commit(tStatus2& status) override;

  /// Takes effect at once, and lasts until the next settings. kBadSelector for a channel without a record.
  void setFrontEnd(u32 channel, u8 valueA, u8 valueB, tStatus2& status);

 private:
  iRegisterArray& registers_;
  tSequence<tGorskChannelEntry> records_;
};

}  // namespace nQelPellam100
