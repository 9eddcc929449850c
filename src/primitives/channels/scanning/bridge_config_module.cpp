/*
 * Keeps one record per channel and packs each into that channel's single register. setRecords
 * replaces the copies, commit writes them out, and setFrontEnd changes two fields of both the copy
 * and the register between commits. needsSettling compares the copies with the registers, so it
 * has to be asked before commit, which makes the two equal.
 */
#include "primitives/channels/scanning/bridge_config_module.h"

#include "primitives/channels/settings_copy.h"
#include "primitives/translators/channel_translators.h"
#include "registers/register_array.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tBridgeConfigChannelInterfaceModule";

constexpr tBits kConfiguration{1, 0};
constexpr tBits kSecondConfiguration{5, 4};
constexpr tBits kFrontEndA{9, 8};
constexpr tBits kFrontEndB{13, 12};
// One whole byte: a value of 0x20 stands in the register as 0x00200000.
constexpr tBits kSettlingValue{23, 16};
constexpr tBits kFlag{31};

}  // namespace

void tBridgeConfigChannelInterfaceModule::setRecords(const tSequence<tGorskChannelEntry>& records, tStatus2& status) {
  // The number of registers is the upper limit, so each kept record has a register to go to.
  copySettingsList(records_, records, registers_.size(), {kSource, __LINE__}, status, {kSource, __LINE__});
}

bool tBridgeConfigChannelInterfaceModule::needsSettling(tStatus2& status) const {
  for (u32 channel = 0; channel < records_.size(); ++channel) {
    if (records_[channel].byte2 != registers_.at(channel, status).getBits(kSettlingValue)) return true;
  }
  return false;
}

void tBridgeConfigChannelInterfaceModule::commit(tStatus2& status) {
  for (u32 channel = 0; channel < records_.size() && status.isNotFatal(); ++channel) {
    const tGorskChannelEntry& record = records_[channel];
    tRegister& target = registers_.at(channel, status);
    target.setBits(kConfiguration, translateBridgeConfiguration(record.bridgeConfiguration, status), status);
    target.setBits(kSecondConfiguration, translateSecondBridgeConfiguration(record.secondConfiguration, status),
                   status);
    target.setBits(kFrontEndA, record.frontEndA, status);
    target.setBits(kFrontEndB, record.frontEndB, status);
    target.setBits(kSettlingValue, record.byte2, status);
    // The fields above are only set; this write sends them all at once, so the channel never runs
    // on a half-changed configuration.
    target.writeBits(kFlag, record.word2, status);
  }
}

void tBridgeConfigChannelInterfaceModule::setFrontEnd(u32 channel, u8 valueA, u8 valueB, tStatus2& status) {
  if (channel >= records_.size()) setTStatus2(status, kBadSelector, {kSource, 155});
  if (status.isFatal()) return;
  // Stored in the record as well, so that a repeated commit does not bring back the old front-end
  // values.
  records_[channel].frontEndA = valueA;
  records_[channel].frontEndB = valueB;
  tRegister& target = registers_.at(channel, status);
  target.setBits(kFrontEndA, valueA, status);
  target.writeBits(kFrontEndB, valueB, status);
}

}  // namespace nQelPellam100
