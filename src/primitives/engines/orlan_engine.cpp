/*
 * Adds a switch of the module's mode to the resampling engine's commit, between programming the
 * timing and programming the trigger. The request goes out through a completion object, and the
 * commit then waits until the interrupt handler signals it. The constructor therefore opens that
 * object before it enables the interrupt, and the destructor turns the interrupt off again.
 */
#include "primitives/engines/orlan_engine.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/channels/resampling/orlan_channel_config.h"
#include "regmaps/modules/orlan/time_or_freq_modes.h"

namespace nQelPellam100 {
namespace {

using tEngine = tOrlanVibrexTimingEnginePrimitive;

constexpr char kSource[] = "tOrlanVibrexTimingEnginePrimitive";

/// For the whole mode change, which alone reports it.
constexpr tDuration kModeChangeLimit = 1_s;
// Running out of time here counts as success, so the poll adds no error of its own and the
// deadline in `changeMode` reports the timeout.
constexpr tPoll kIdlePoll = {.limit = kModeChangeLimit, .onTimeout = kSuccess, .leaveOnError = true};

}  // namespace

tEngine::tOrlanVibrexTimingEnginePrimitive(const tResamplingEngineParts& parts,
                                           tOrlanControlTimeOrFreqModesRegMap& modes, u32 interruptBit,
                                           tOrlanAnalogInterfaceRegMap& frontEnd, bool simulated, tStatus2& status)
    : tResamplingVibrexTimingEnginePrimitive(parts, status),
      modes_(modes),
      interruptMask_(1u << interruptBit % 32),
      frontEnd_(frontEnd),
      simulated_(simulated),
      modeChanged_(simulated) {
  modeChanged_.open(status);
  // The acknowledge bit is only set in the cache and goes out with the enable bit in one write.
  modes_.command.setAcknowledge(1, status).writeEnableInterrupt(1, status);
}

tEngine::~tOrlanVibrexTimingEnginePrimitive() {
  runDiscarded([&](tStatus2& step) {
    modes_.command.writeAcknowledge(1, step);
    modes_.command.writeDisableInterrupt(1, step);
  });
}

void tEngine::commit(tStatus2& status) {
  if (status.isFatal()) return;
  programTiming(status);
  changeMode(status);
  programTrigger(status);
  // Checked before the release below, so that a front-end error also gives back the PLL use taken
  // in `programTiming`.
  tOrlanChannelConfigPrimitive::checkAnalogInterface(frontEnd_, status);
  releasePLLIfFailed(status);
}

void tEngine::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  // Each step gets a status of its own. Otherwise a front-end error would make the inherited
  // `uncommit` return at once and keep the PLL in use.
  runMerged(status, [&](tStatus2& step) { tOrlanChannelConfigPrimitive::checkAnalogInterface(frontEnd_, step); });
  runMerged(status, [&](tStatus2& step) { tResamplingVibrexTimingEnginePrimitive::uncommit(step); });
}

u32 tEngine::handleInterrupt(const u16* statusWord, tStatus2& status) {
  if (status.isFatal() || (*statusWord & interruptMask_) == 0) return 0;
  // Acknowledged and read back before the signal, because the woken commit may go on at once.
  modes_.command.writeAcknowledge(1, status);
  modes_.readStatusRegister(status);
  modeChanged_.signal();
  return 1;
}

void tEngine::changeMode(tStatus2& status) {
  if (status.isFatal()) return;
  const tVibrexTimingTailBlock& words = timing().tailBlock;
  tHardwarePollingTimer deadline(status, kHandshakeTimeout, kModeChangeLimit);
  const auto requestChange = [&] {
    // A simulated register reads back the last command, whose bit 0 would pass for the busy bit.
    if (!simulated_) pollUntil(kIdlePoll, status, [&] { return !modes_.state.readBusy(status); });
    // The mode bits leave the cache after each write, so it cannot tell the mode in force: the command always goes.
    modes_.command.setModeFlag(words.orlanModeFlag == 1, status).writeModeWord(words.orlanModeWord, status, true);
  };
  modeChanged_.issueAndWait(requestChange, status, {kSource, __LINE__});
  deadline.checkTimeout();
}

}  // namespace nQelPellam100
