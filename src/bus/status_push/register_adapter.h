#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

class tKrxEndpointRegMap;

/// The status-push registers of an endpoint, as operations.
class tStatusPushRegisterAdapter {
 public:
  /// What the endpoint has, whatever its capability word claims.
  static constexpr u32 kChannelRegisters = 16;
  static constexpr u32 kEntryRegisters = 128;

  explicit tStatusPushRegisterAdapter(tKrxEndpointRegMap& endpoint) : endpoint_(endpoint) {}

  void globalDisable(tStatus2& status);
  void globalEnable(tStatus2& status);
  u32 getChannelCount(tStatus2& status);
  u32 getEntriesPerChannel(tStatus2& status);

  // A channel or an entry that has no register is kBadSelector.
  void resetChannel(u32 channel, tStatus2& status);
  void startChannel(u32 channel, tStatus2& status);
  bool isChannelBusy(u32 channel, tStatus2& status);
  void programEntry(u32 channel, u32 entriesPerChannel, u32 index, u32 sizeCode, u32 address, tStatus2& status);

  void setBufferAddress(u32 high, u32 low, tStatus2& status);

 private:
  tKrxEndpointRegMap& endpoint_;
};

}  // namespace nQelPellam100
