/*
 * Turns a task's Orlan channel settings into front-end, calibration and trigger register values.
 * The primitive splits the settings: the entries go to the analog interface module and the tail to
 * the trigger module. The entries are only copied at that point, so setChannelSettings has to run
 * before the commit it is meant for. On commit each record is translated through the tables below,
 * and it is written only if no fatal error stands by then. The fault check is static and stands
 * apart from this path, working on the register map alone.
 */
#include "primitives/channels/resampling/orlan_channel_config.h"

#include "frame/caps/device_caps.h"
#include "frame/device_codes.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/orlan/analog_interface.h"
#include "regmaps/modules/orlan/calibration.h"
#include "regmaps/modules/resampling/fifo_adapters.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tOrlanChannelConfigPrimitive";

// Multiplies a level by 256, so a level of 3 becomes 768 when the settings ask for scaling.
constexpr u32 kLevelScalingShift = 8;

// The upper limits by range code; each range is symmetric.
constexpr tPhysicalValue kVoltageRanges[] = {
    {500, -3, kUnitVolts}, {1, 0, kUnitVolts}, {5, 0, kUnitVolts}, {10, 0, kUnitVolts}};
constexpr tPhysicalValue kChargeRanges[] = {
    {1, -9, kUnitCoulombs}, {2, -9, kUnitCoulombs}, {10, -9, kUnitCoulombs}, {20, -9, kUnitCoulombs}};

/// What an excitation puts into the two fields of the channel's register.
struct tExcitationCodes {
  u32 voltage = 0;
  u32 current = 0;
};

struct tExcitation {
  tPhysicalValue value;
  tExcitationCodes codes;
  // Starts as a copy of codes, which works because codes is declared before it. A row with one set
  // of codes thus gives the same ones with or without a parameter.
  tExcitationCodes codesWithParameter = codes;
};

constexpr tExcitation kExcitations[] = {
    {{10, 0, kUnitVolts}, {.voltage = 1}, {.voltage = 3}},
    {{25, 0, kUnitVolts}, {.voltage = 2}},
    {{4, -3, kUnitAmperes}, {.current = 1}},
    {{10, -3, kUnitAmperes}, {.current = 2}},
    {{20, -3, kUnitAmperes}, {.current = 3}},
};

/// A value that cannot be brought to the other's exponent differs from it.
bool matches(const tPhysicalValue& a, const tPhysicalValue& b) {
  // A local status keeps a failed scaling out of the caller's status, where a mere mismatch would
  // otherwise look like an error.
  tStatus2 scaling;
  return comparePhysicalValues(a, b, scaling) && scaling.isNotFatal();
}

u32 findRangeCode(std::span<const tPhysicalValue> limits, const tPhysicalRange& range, tStatus2& status) {
  for (u32 code = 0; code < limits.size(); ++code) {
    const tPhysicalValue& limit = limits[code];
    // Both ends have to match: -5 V to 5 V gives code 2, the row's position, while 0 V to 5 V
    // matches no row and ends in kBadSelector.
    if (matches(range.minimum, {-limit.value, limit.exponent, limit.unit}) && matches(range.maximum, limit))
      return code;
  }
  setTStatus2(status, kBadSelector, {kSource, __LINE__});
  return 0;
}

tExcitationCodes findExcitationCodes(const tOrlanChannelEntry& record, tStatus2& status) {
  const tWordPairShorts& wanted = record.setting;
  // No excitation is a valid choice and puts 0 into both fields. A kind other than kNone and
  // kValue matches no row and ends in kBadSelector.
  if (wanted.kind == tWordPairShorts::kNone) return {};
  for (const tExcitation& excitation : kExcitations) {
    if (wanted.kind != tWordPairShorts::kValue || !matches(wanted.value, excitation.value)) continue;
    // Only the 10 V row differs here: voltage code 1 without a parameter, 3 with one.
    return record.parameter == tOrlanChannelEntry::kNoParameter ? excitation.codes : excitation.codesWithParameter;
  }
  setTStatus2(status, kBadSelector, {kSource, __LINE__});
  return {};
}

bool isOn(i32 word, tStatus2& status) {
  // Other values return false but also raise the error, so the caller has to look at the status
  // before it uses the result.
  if (word != 0 && word != 1) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  return word == 1;
}

}  // namespace

void tOrlanAnalogInterfaceChanConfigModule::setRecords(const tSequence<tOrlanChannelEntry>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tOrlanAnalogInterfaceChanConfigModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tOrlanChannelEntry& record : records_) program(record, status);
}

void tOrlanAnalogInterfaceChanConfigModule::program(const tOrlanChannelEntry& record, tStatus2& status) {
  if (record.channel >= caps_.channelCount) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  const bool isVoltage = record.range.minimum.unit == kUnitVolts;
  const u32 range = findRangeCode(isVoltage ? kVoltageRanges : kChargeRanges, record.range, status);
  const bool switchA = isVoltage && isOn(record.switchA, status);
  const bool switchB = isVoltage && isOn(record.switchB, status);
  const tExcitationCodes excitation = findExcitationCodes(record, status);
  // The checks and translations all stand above this line, so a bad record leaves its own channel
  // untouched. Good records before it have already been written by then.
  if (status.isFatal()) return;

  // The switches of the other kind of input, and an absent parameter, keep their last values.
  auto& channel = frontEnd_.channels.at(record.channel, status);
  channel.setVoltageInput(isVoltage, status).setRange(range, status);
  if (isVoltage) {
    // The register holds switch B inverted, so a switchB of 1 sets this field to 0.
    channel.setSwitchA(switchA, status).setSwitchBOff(!switchB, status);
  } else {
    // Any value other than 0 turns switch C on; unlike A and B, it is not checked for 0 or 1.
    channel.setSwitchC(record.switchC != 0, status);
  }
  channel.setExcitationVoltage(excitation.voltage, status).setExcitationCurrent(excitation.current, status);
  if (record.parameter != tOrlanChannelEntry::kNoParameter) channel.setParameter(record.parameter, status);
  channel.flush(status);
  frontEnd_.readStatusRegister(status);

  calibration_.firstWords.at(record.channel, status).writeValue(record.calibrationA, status);
  calibration_.secondWords.at(record.channel, status).writeValue(record.calibrationB, status);
  calibration_.readStatusRegister(status);
}

tOrlanChannelConfigPrimitive::tOrlanChannelConfigPrimitive(const tChannelConfigParts& parts,
                                                           tOrlanAnalogInterfaceRegMap& frontEnd,
                                                           tOrlanCalibrationRegMap& calibration,
                                                           tFifoAdaptersRegMap& fifoAdapters,
                                                           tResamplingVibrexTemperatureSensorPrimitive& sensor,
                                                           const tDeviceCaps& caps, tStatus2& status)
    : tMonitoredChannelConfigPrimitive(parts, sensor, status),
      analogInterface_(frontEnd, calibration, caps),
      trigger_(parts.fifoAdapter, parts.taskManager),
      fifoAdapters_(fifoAdapters) {
  addModule(analogInterface_, status);
  addModule(trigger_, status);
}

void tOrlanChannelConfigPrimitive::setChannelSettings(const tOrlanChannelConfigData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  setHead(settings.head);
  analogInterface_.setRecords(settings.entries, status);
  tChannelTail trigger = settings.tail;
  if (settings.levelScaling != 0) {
    trigger.firstLevel <<= kLevelScalingShift;
    trigger.secondLevel <<= kLevelScalingShift;
  }
  trigger_.setTrigger(trigger);
}

bool tOrlanChannelConfigPrimitive::checkAnalogInterface(tOrlanAnalogInterfaceRegMap& frontEnd, tStatus2& status) {
  if (frontEnd.errors.readTimeout(status)) {
    frontEnd.command.writeClearTimeout(1, status);
    setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});
  }
  if (const u32 faults = frontEnd.errors.readFaults(status)) {
    // Hands back just the fault bits that were read, so the clear names no fault that goes
    // unreported.
    frontEnd.command.writeClearFaults(faults, status);
    setTStatus2(status, kAnalogInterfaceFault, {kSource, __LINE__});
  }
  return status.isNotFatal();
}

void tOrlanChannelConfigPrimitive::flushFifoAdapter(tStatus2& status) {
  // The task's channel mask goes out before the base class flushes the adapter.
  fifoAdapters_.channelCommand.writeRegister(head().channelMask, status, true);
  tMonitoredChannelConfigPrimitive::flushFifoAdapter(status);
}

}  // namespace nQelPellam100
