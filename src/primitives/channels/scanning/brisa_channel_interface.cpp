/*
 * Holds the settings of Brisa's scan list, four channel groups and module-wide registers, and
 * writes the last of these itself. setChannelSettings hands the entries and group settings to the
 * added modules and keeps the rest in members, already translated. commit writes those members
 * first and then calls the base class's commit. The calibration readings are separate and go
 * straight to the groups.
 */
#include "primitives/channels/scanning/brisa_channel_interface.h"

#include <algorithm>

#include "primitives/translators/channel_translators.h"
#include "regmaps/controller/ai.h"
#include "regmaps/modules/scanned/brisa_set.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tBrisaChannelInterfacePrimitive";

tBrisaChannelInterfacePrimitive::tBrisaChannelInterfacePrimitive(tBrisaModuleRegMaps& maps, tAI& analogInput,
                                                                 const tDeviceCaps* caps, bool simulated,
                                                                 tStatus2& status)
    : tChannelInterfacePrimitive(maps.channelInterface, simulated, status),
      maps_(maps),
      analogInput_(analogInput),
      scanList_(maps.scanCount, maps.scanEntries, caps, status),
      groups_{{{maps, 0, status}, {maps, 1, status}, {maps, 2, status}, {maps, 3, status}}} {
  addModule(scanList_, status);
  for (tBrisaChannelInterfaceModule& group : groups_) addModule(group, status);
}

void tBrisaChannelInterfacePrimitive::setChannelSettings(const tBrisaChannelInterfaceData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  scanList_.setEntries(settings.entries, status);
  // Groups 0 and 1 share one set of settings, groups 2 and 3 the other.
  groups_[0].setSettings(settings.groupA);
  groups_[1].setSettings(settings.groupA);
  groups_[2].setSettings(settings.groupB);
  groups_[3].setSettings(settings.groupB);
  switchValue_ = settings.switchValue;
  switchEnabled_ = settings.switchEnable != 0;
  timingModeCode_ = translateBrisaTimingMode(settings.timingMode, status);
  setTables(settings.wordListA, settings.wordListB, status);
  analogInputValue_ = settings.analogInputValue;
}

void tBrisaChannelInterfacePrimitive::commit(tStatus2& status) {
  if (status.isFatal()) return;
  analogInput_.reg034.writeRegister(analogInputValue_, status);
  // When the switch is not enabled its bit is not written at all, so it keeps the last value.
  if (switchEnabled_) maps_.reg8B4.writeBit24(switchValue_, status);
  maps_.reg8B8.writeTimingMode(timingModeCode_, status);
  // One index serves both tables, which have the same fixed size.
  for (u32 i = 0; i < firstTable_.size(); ++i) {
    maps_.reg8C0Array.at(i, status).writeBits23To0(firstTable_[i], status);
    maps_.reg8BCArray.at(i, status).writeBits23To0(secondTable_[i], status);
  }
  maps_.readStatusRegister(status);
  tChannelInterfacePrimitive::commit(status);
}

void tBrisaChannelInterfacePrimitive::setTables(const tSequence<u32>& first, const tSequence<u32>& second,
                                                tStatus2& status) {
  reportFailure(first, status, {kSource, __LINE__});
  reportFailure(second, status, {kSource, __LINE__});
  // Both sizes are checked before either table is copied, so a new first table cannot end up
  // beside an old second one.
  if (first.size() != firstTable_.size() || second.size() != secondTable_.size()) {
    setTStatus2(status, kBadCount, {kSource, __LINE__});
    return;
  }
  std::copy(first.begin(), first.end(), firstTable_.begin());
  std::copy(second.begin(), second.end(), secondTable_.begin());
}

u32 tBrisaChannelInterfacePrimitive::readCalibrationPair(u32 firstGroup, tStatus2& status) {
  if (status.isFatal()) return 0;
  // The next group is read too, so firstGroup can be 2 at most.
  const u32 low = groups_[firstGroup].readCalibration(status);
  const u32 high = groups_[firstGroup + 1].readCalibration(status);
  // Each reading has 16 bits, so the halves cannot overlap: 0x1234 from the lower group and 0x00AB
  // from the higher give 0x00AB1234.
  return high << 16 | low;
}

}  // namespace nQelPellam100
