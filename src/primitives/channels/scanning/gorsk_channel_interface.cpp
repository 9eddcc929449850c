/*
 * Keeps Gorsk's scan list, bridge records, trigger and calibrations, and programs them at commit.
 * The calibrations are written here, and the other three go through modules that the base commits
 * before it issues command 1. Bridges that need time to settle make the next start wait.
 */
#include "primitives/channels/scanning/gorsk_channel_interface.h"

#include "primitives/channels/scanning/calibration_triples.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/gorsk/gorsk_set.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tGorskChannelInterfacePrimitive";

constexpr tBits kCalibrationValue{31, 0};
constexpr tDuration kSettlingTime = 3000_us;

}  // namespace

tGorskChannelInterfacePrimitive::tGorskChannelInterfacePrimitive(tGorskModuleRegMaps& maps, tTriggers& triggers,
                                                                 const tDeviceCaps* caps, bool simulated,
                                                                 tStatus2& status)
    : tChannelInterfacePrimitive(maps.channelInterface, simulated, status),
      maps_(maps),
      scanList_(maps.scanCount, maps.scanEntries, caps, status),
      bridges_(maps.bridgeConfiguration),
      analogTrigger_(maps.analogTrigger, triggers),
      teds_(maps.channelInterface, maps.teds, simulated, status) {
  // The base keeps a pointer to the completion inside teds_ and signals it from handleInterrupt
  // when the TEDS done bit is set.
  setTEDSCompletion(&teds_.getCompletion());
  addModule(scanList_, status);
  addModule(bridges_, status);
  addModule(analogTrigger_, status);
}

void tGorskChannelInterfacePrimitive::setChannelSettings(const tGorskChannelInterfaceData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  scanList_.setEntries(settings.entries, status);
  bridges_.setRecords(settings.gorskEntries, status);
  analogTrigger_.setTrigger(settings.tail);
  copySettingsList(calibrations_, settings.triples, status, {kSource, __LINE__});
}

void tGorskChannelInterfacePrimitive::commit(tStatus2& status) {
  // Without calibrations this does nothing, so an earlier failure is caught by the check below.
  writeCalibrationTriples(calibrations_, maps_.reg0A0Array, maps_.reg0A4Array, kCalibrationValue, kBadState,
                          {kSource, __LINE__}, status);
  if (status.isFatal()) return;
  // Set before the base's commit, which restarts the timer with it. The nullopt matters as well:
  // it removes the 3 ms that an earlier commit may have asked for.
  setSettlingTime(bridges_.needsSettling(status) ? std::optional(kSettlingTime) : std::nullopt);
  tChannelInterfacePrimitive::commit(status);
}

}  // namespace nQelPellam100
