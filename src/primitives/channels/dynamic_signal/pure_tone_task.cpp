/*
 * Runs the command handshake with a generator's task manager: run writes a command bit and waits,
 * and handleInterrupt ends that wait when the matching source reports. Command number, writer,
 * completion and interrupt source share one index, which ties the two sides together. The object
 * enables its interrupt sources when built and disables them when destroyed.
 */
#include "primitives/channels/dynamic_signal/pure_tone_task.h"

#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/channels/resampling/task_manager_protocol.h"
#include "regmaps/modules/puretone/task_manager.h"

namespace nQelPellam100 {
namespace {

using namespace nTaskManager;

// The mask has two input bits below the outputs, so selectChannels shifts them out: 0b1100 becomes
// 0b11.
constexpr u32 kInputChannelCount = 2;

// Command n is bit n of the command register.
using tCommandWriter = void (tPuretoneTaskManagerRegMap::*)(u32, tStatus2&, bool);
// Indexed by tCommand, so the order must follow the enum values.
constexpr std::array<tCommandWriter, 4> kCommandWriters = {
    &tPuretoneTaskManagerRegMap::writeReg0x0CBit0, &tPuretoneTaskManagerRegMap::writeReg0x0CBit1,
    &tPuretoneTaskManagerRegMap::writeReg0x0CBit2, &tPuretoneTaskManagerRegMap::writeReg0x0CBit3};

}  // namespace

tPureToneTask::tPureToneTask(tPuretoneTaskManagerRegMap& taskManager, bool simulated, tStatus2& status)
    : taskManager_(taskManager),
      completions_{tCommandCompletion(simulated), tCommandCompletion(simulated), tCommandCompletion(simulated),
                   tCommandCompletion(simulated)} {
  // The completions are opened before the sources are enabled, because handleInterrupt signals
  // them.
  for (tCommandCompletion& completion : completions_) completion.open(status);
  if (!simulated) pollUntil(kIdlePoll, status, [&] { return !taskManager_.taskState.readBusy(status); });
  for (const tCommand source : {kSecondCommitStep, kFirstCommitStep, kStart, kStop}) {
    // Acknowledging before enabling keeps a completion left from earlier use from counting as a
    // new one.
    taskManager_.writeReg0x2C(acknowledgeBit(source), status);
    taskManager_.writeReg0x2C(sourceBit(source), status);
  }
}

tPureToneTask::~tPureToneTask() {
  // A destructor has no status to return, so failures here are dropped. The sources go off while
  // the completions still exist.
  runDiscarded([&](tStatus2& step) {
    for (const tCommand source : {kStop, kStart, kFirstCommitStep, kSecondCommitStep}) {
      taskManager_.writeReg0x30(sourceBit(source), step);
    }
    taskManager_.readStatusRegister(step);
  });
}

void tPureToneTask::selectChannels(u32 channelMask, tStatus2& status) {
  taskManager_.channelMask.writeRegister(channelMask >> kInputChannelCount, status);
  taskManager_.reg004.writeRegister(channelMask >> kInputChannelCount, status);
  taskManager_.readStatusRegister(status);
}

void tPureToneTask::run(tCommand command, const tOrigin& origin, tStatus2& status) {
  const auto write = [&] {
    (taskManager_.*kCommandWriters[command])(1, status, false);
    taskManager_.readStatusRegister(status);
  };
  completions_[command].issueAndWait(write, status, origin);
}

void tPureToneTask::signalEvents() const {
  for (const tCommandCompletion& completion : completions_) completion.signal();
}

bool tPureToneTask::handleInterrupt(u32 statusWord, tStatus2& status) {
  bool handled = false;
  for (const tCommand source : {kStart, kStop, kFirstCommitStep, kSecondCommitStep}) {
    if ((statusWord & sourceBit(source)) == 0) continue;
    // The acknowledge must come before the signal: a woken thread may give its next command at
    // once, and a later acknowledge could wipe out that command's completion.
    taskManager_.writeReg0x2C(acknowledgeBit(source), status);
    taskManager_.readStatusRegister(status);
    completions_[source].signal();
    handled = true;
  }
  return handled;
}

}  // namespace nQelPellam100
