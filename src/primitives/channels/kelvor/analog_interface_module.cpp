/*
 * Turns a list of channel records into two masks and a set of calibration writes. setRecords only
 * copies the list; commit walks it, writes each record's calibration pair, then writes the bits
 * and the strobe that applies them. It also leaves behind the mask of channels whose bit changed.
 */
#include "primitives/channels/kelvor/analog_interface_module.h"

#include <utility>

#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/kelvor/ai_config.h"
#include "regmaps/modules/kelvor/calibration.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tKelvorAnalogInterfaceChanConfigModule";

void tKelvorAnalogInterfaceChanConfigModule::setRecords(const tSequence<tKelvorChannelEntry>& records,
                                                        tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tKelvorAnalogInterfaceChanConfigModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  u32 channels = 0;
  u32 bits = 0;
  for (const tKelvorChannelEntry& record : records_) {
    const u32 channelMask = 1u << record.channel % 32;
    channels |= channelMask;
    // The bit comes from user mode as a whole word; it may set its own channel's bit and no other.
    if (record.channelBit != 0) bits |= channelMask;
    if (record.slot == kNoSlot) continue;
    // A bad slot ends the commit before the channel bits are written, though earlier records have
    // already had their calibration written.
    if (record.slot >= calibration_.firstWords.size()) setTStatus2(status, kBadState, {kSource, __LINE__});
    if (status.isFatal()) return;
    calibration_.firstWords.at(record.slot, status).writeValue(record.calibrationA, status);
    calibration_.secondWords.at(record.slot, status).writeValue(record.calibrationB, status);
  }
  if (status.isFatal()) return;

  // Only the channels that the strobe names take their bit.
  const u32 oldBits = configuration_.channelBits.getRegister();
  configuration_.channelBits.writeRegister(bits, status);
  configuration_.channelUpdate.writeRegister(channels, status, true);
  configuration_.readStatusRegister(status);
  // With old bits 0101, new bits 0001 and channels 0110, only 0100 is reported: bit 0 is equal and
  // the strobe does not name the others that differ.
  changedChannels_ = std::exchange(firstCommit_, false) ? channels : (oldBits ^ bits) & channels;
}

}  // namespace nQelPellam100
