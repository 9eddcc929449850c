/*
 * Holds Corvo's channel settings between setChannelSettings, which copies them without touching a
 * register, and commit, which writes them. The commit programs the timing mode, the resistance
 * configurations and the calibrations itself, then hands over to the base, which commits the scan
 * list and issues command 1.
 */
#include "primitives/channels/scanning/corvo_channel_interface.h"

#include "primitives/channels/scanning/calibration_triples.h"
#include "primitives/channels/settings_copy.h"
#include "primitives/translators/channel_translators.h"
#include "regmaps/controller/ai.h"
#include "regmaps/modules/scanned/corvo_set.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tCorvoChannelInterfacePrimitive";

// A calibration value fills the low 24 bits of its register.
constexpr tBits kCalibrationValue{23, 0};

}  // namespace

tCorvoChannelInterfacePrimitive::tCorvoChannelInterfacePrimitive(tCorvoModuleRegMaps& maps, tAI& analogInput,
                                                                 const tDeviceCaps* caps, bool simulated,
                                                                 tStatus2& status)
    : tChannelInterfacePrimitive(maps.channelInterface, simulated, status),
      maps_(maps),
      analogInput_(analogInput),
      scanList_(maps.scanCount, maps.scanEntries, caps, status) {
  // The base is constructed before scanList_, so the module can be handed over no earlier than
  // here.
  addModule(scanList_, status);
}

void tCorvoChannelInterfacePrimitive::setChannelSettings(const tCorvoChannelInterfaceData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  scanList_.setEntries(settings.entries, status);
  copySettingsList(resistanceConfigurations_, settings.resistanceConfigs, status, {kSource, __LINE__});
  copySettingsList(calibrations_, settings.triples, status, {kSource, __LINE__});
  timingModeCode_ = translateCorvoTimingMode(settings.timingMode, status);
  analogInputValue_ = settings.analogInputValue;
}

void tCorvoChannelInterfacePrimitive::commit(tStatus2& status) {
  if (status.isFatal()) return;
  analogInput_.reg034.writeRegister(analogInputValue_, status);
  maps_.reg8A4.writeTimingMode(timingModeCode_, status);

  // The position in the list is the channel number. A list that is too long is refused before any
  // of it is written, whereas calibrations are checked one at a time.
  if (resistanceConfigurations_.size() > maps_.resistanceConfiguration.size())
    setTStatus2(status, kBadOffset, {kSource, __LINE__});
  for (u32 channel = 0; channel < resistanceConfigurations_.size() && status.isNotFatal(); ++channel) {
    const u32 code = translateResistanceConfiguration(resistanceConfigurations_[channel], status);
    maps_.resistanceConfiguration.at(channel, status).writeBits1To0(code, status);
  }

  writeCalibrationTriples(calibrations_, maps_.reg300Array, maps_.reg304Array, kCalibrationValue, kBadOffset,
                          {kSource, __LINE__}, status);
  // Has to come last: command 1 is issued in here, and the registers above must hold their values
  // by then.
  tChannelInterfacePrimitive::commit(status);
}

}  // namespace nQelPellam100
