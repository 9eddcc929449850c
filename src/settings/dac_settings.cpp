/*
 * Walks the DAC channel list for lost allocations and keeps the result in check_, so later calls
 * merge it without another walk. Reading or assigning the settings sets due, which calls for a new
 * one.
 */
#include "settings/dac_settings.h"

namespace nQelVarnel100 {
namespace {
constexpr char kSource[] = "tAORefactorDACSettings";
}

tAORefactorDACSettings::tCheck& tAORefactorDACSettings::tCheck::operator=(const tCheck& other) {
  if (this == &other) return *this;
  result = other.result;
  // The list is assigned along with this member, so a walk made over the old list no longer
  // counts.
  due = true;
  return *this;
}

void tAORefactorDACSettings::readExternal(iObjectReader& reader, i32& status) {
  if (!passesCheck(status)) return;
  tSettingsClass::readExternal(reader, status);
  check_.due = true;
  passesCheck(status);
}

void tAORefactorDACSettings::checkContainers(tStatus2& status) const {
  if (!check_.due) {
    mergeStatus(status, check_.result);
    return;
  }
  if (channels.hasFailed()) setTStatus2(status, kMemoryFull, {kSource, 166});
  for (const tDACChannelRecord& channel : channels) {
    if (channel.identifier.hasFailed()) setTStatus2(status, kMemoryFull, {kSource, 175});
  }
  mergeStatus(check_.result, status);
  check_.due = false;
}

const tDACChannelRecord* tAORefactorDACSettings::getChannelRecord(u32 index, tStatus2& status) const {
  if (status.isNotFatal()) checkContainers(status);
  // The lookup runs even after a fatal status, so a record can come back beside an error. With 4
  // channels, index 3 is the last valid one.
  if (index < channels.size()) return &channels[index];
  setTStatus2(status, kBadSelector, {kSource, __LINE__});
  return nullptr;
}

}  // namespace nQelVarnel100
