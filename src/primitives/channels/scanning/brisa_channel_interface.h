#pragma once

#include <array>

#include "primitives/channels/scanning/brisa_group_module.h"
#include "primitives/channels/scanning/channel_interface.h"
#include "primitives/channels/scanning/scan_list_module.h"

namespace nQelPellam100 {

class tAI;

/// Brisa's channels: a scan list and four channel groups.
class tBrisaChannelInterfacePrimitive final : public tChannelInterfacePrimitive {
 public:
  tBrisaChannelInterfacePrimitive(tBrisaModuleRegMaps& maps, tAI& analogInput, const tDeviceCaps* caps, bool simulated,
                                  tStatus2& status);

  /// A table that does not hold exactly three values is kBadCount, and both tables stay as they were.
  void setChannelSettings(const tBrisaChannelInterfaceData& settings, tStatus2& status);

  void commit(tStatus2& status) override;

  // The readings of two groups, the lower-numbered one in the low half; 0 under an error.
  u32 readCalibrationGroups01(tStatus2& status) { return readCalibrationPair(0, status); }
  u32 readCalibrationGroups23(tStatus2& status) { return readCalibrationPair(2, status); }

 private:
  using tTable = std::array<u32, 3>;

  void setTables(const tSequence<u32>& first, const tSequence<u32>& second, tStatus2& status);
  u32 readCalibrationPair(u32 firstGroup, tStatus2& status);

  tBrisaModuleRegMaps& maps_;
  tAI& analogInput_;
  tScanListChannelInterfaceModule scanList_;
  std::array<tBrisaChannelInterfaceModule, tBrisaChannelInterfaceModule::kGroups> groups_;
  u32 analogInputValue_ = 0;
  u32 switchValue_ = 1;
  bool switchEnabled_ = false;
  u32 timingModeCode_ = 2;
  tTable firstTable_{};
  tTable secondTable_{};
};

}  // namespace nQelPellam100
