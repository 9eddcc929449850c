/*
 * Runs each task step over two sets of modules, the ones in ownModules_ and those of the base
 * class. Settings are first split among the modules, and commit then programs them, lets the base
 * do its part and waits for the result to settle. Commit, arm and start take the own modules
 * first; stop, disarm and uncommit take them last. The lock in shared_ is held only while shared
 * blocks are touched. resetChannelPipeline goes round the list and drives one module and the task
 * manager directly.
 */
#include "primitives/channels/kelvor/channel_config.h"

#include "frame/caps/device_caps.h"
#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/channels/resampling/task_manager_protocol.h"
#include "regmaps/modules/kelvor/kelvor_set.h"
#include "regmaps/modules/resampling/task_manager.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "tKelvorChannelConfigPrimitive";
}  // namespace
namespace {

using tBase = tResamplingVibrexChannelConfigPrimitive;

constexpr tDuration kSettlingTime = 5000_us;

constexpr u32 kAllChannels = 0xFFFFFFFF;

}  // namespace

tKelvorSharedChannelParts::tKelvorSharedChannelParts(tKelvorModuleRegMaps& maps, tStatus2& status)
    : maps(maps), lock(status), pulse(maps.auxControl, status) {}

tKelvorChannelConfigPrimitive::tKelvorChannelConfigPrimitive(const tChannelConfigParts& parts,
                                                             tKelvorSharedChannelParts& shared, const tDeviceCaps& caps,
                                                             tStatus2& status)
    : tBase(parts, status),
      shared_(shared),
      channelCount_(caps.channelCount),
      analogInterface_(shared.maps.aiConfig, shared.maps.calibration),
      laneTable_(shared.maps.channelTable, shared.lanes, caps.laneCount),
      trigger_(parts.fifoAdapter, parts.taskManager) {
  // The pointers refer to members of this object, and their order here is the order of the list
  // that commitAll and the other steps work on.
  ownModules_.pushBackPointer(&analogInterface_, status);
  ownModules_.pushBackPointer(&laneTable_, status);
  ownModules_.pushBackPointer(&trigger_, status);
}

void tKelvorChannelConfigPrimitive::setChannelSettings(const tKelvorChannelConfigData& settings, tStatus2& status) {
  settings.checkContainers(status);
  if (status.isFatal()) return;
  // Only noted here; the pulse itself is acquired in commitModules.
  wantsPulse_ = settings.adcBankPulse != 0;
  analogInterface_.setRecords(settings.entries, status);
  laneTable_.setRecords(settings.wordLists, status);
  trigger_.setTrigger(settings.tail);
  setHead(settings.head);
}

void tKelvorChannelConfigPrimitive::commit(tStatus2& status) {
  if (status.isFatal()) return;
  commitModules(status);
  tBase::commit(status);
  // The lock was released when commitModules returned, so other engines can commit while this one
  // settles.
  tPreciseTimer(kSettlingTime, true, &status.word()).waitUntilExpired(&status.word());
  // A failed commit keeps no pulse use. Releasing is harmless if none was acquired.
  if (status.isFatal()) pulseUse_.release();
}

void tKelvorChannelConfigPrimitive::commitModules(tStatus2& status) {
  const tLockGuard guard(shared_.lock, status);
  // Comes before the modules are committed, so that the converters have had their pulse. On a
  // repeated commit the use is already held and is not counted twice.
  if (wantsPulse_) pulseUse_.acquire(shared_.pulse, status);
  ownModules_.commitAll(status);
}

void tKelvorChannelConfigPrimitive::arm(tStatus2& status) {
  ownModules_.armAll(status);
  tBase::arm(status);
}

void tKelvorChannelConfigPrimitive::start(tStatus2& status) {
  ownModules_.startAll(status);
  tBase::start(status);
}

void tKelvorChannelConfigPrimitive::stop(tStatus2& status) {
  // The reverse of start: the base stops before the modules that it was started on top of.
  tBase::stop(status);
  ownModules_.stopAll(status);
}

void tKelvorChannelConfigPrimitive::disarm(tStatus2& status) {
  tBase::disarm(status);
  ownModules_.disarmAll(status);
}

void tKelvorChannelConfigPrimitive::uncommit(tStatus2& status) {
  tBase::uncommit(status);
  const tLockGuard guard(shared_.lock, status);
  ownModules_.uncommitAll(status);
  // Gives the use back whatever wantsPulse_ says by now, since pulseUse_ itself knows whether it
  // holds one.
  pulseUse_.release();
}

void tKelvorChannelConfigPrimitive::resetChannelPipeline(tStatus2& status) {
  const tLockGuard guard(shared_.lock, status);
  tSequence<tKelvorChannelEntry> records;
  records.reserve(channelCount_, status, {kSource, __LINE__});
  for (u32 channel = 0; channel < channelCount_; ++channel) {
    // Every channel gets its bit and no calibration: with 16 channels, the commit below writes
    // 0xFFFF as both bits and strobe.
    records.append({.channel = channel, .slot = analogInterface_.kNoSlot, .channelBit = 1}, status,
                   {kSource, __LINE__});
  }
  analogInterface_.setRecords(records, status);

  tResampTEsTaskManagerRegMap& taskManager = parts().taskManager;
  taskManager.setReg0x00(kAllChannels, status);
  taskManager.flushReg0x00(status);
  // Commits this one module instead of ownModules_, so lanes and pulse stay as they are. It comes
  // after the channel mask has been flushed and before the task manager's commit bit. It also uses
  // up the module's first commit, so the next one reports only real changes.
  analogInterface_.commit(status);
  taskManager.setReg0x0CBit0(1, status);  // commit
  taskManager.flushReg0x0C(status);
  taskManager.readStatusRegister(status);
  nTaskManager::finishPolledCommit(taskManager, status);
}

}  // namespace nQelPellam100
