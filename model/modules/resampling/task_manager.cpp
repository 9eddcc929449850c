/*
 * Runs a sampling engine as a state machine driven by register commands and outside triggers. A
 * load strobe followed by synchronize makes it ready, arming sets the counters, and a start
 * trigger runs the clock, which hands each point to the owner's callback and counts down. With a
 * reference trigger the run has two parts, the pretrigger count and then the total count. Task
 * commands act at once but report their completion by interrupt 20 us later.
 */
#include "model/modules/resampling/task_manager.h"

#include <utility>

namespace model {
namespace {

constexpr tTime kCommandTime = 20us;
constexpr u32 kSources = 0x3FFF;

// The engine's strobes.
constexpr u32 kLoad = bit(0);
constexpr u32 kArm = bit(1);
constexpr u32 kSynchronize = bit(16);
constexpr u32 kStart = bit(17);

constexpr u32 kReady = bit(30);

// The mode register; the meanings are assumed.
constexpr u32 kHasReference = bit(0);
constexpr u32 kTriggerOnce = bit(3);
constexpr u32 kFreeRunning = bit(4);

}  // namespace

tTaskManager::tTaskManager(tBoard& board, u32 base, tEndpoint& endpoint, u32 engine)
    : tDevice(board, base), interrupts(endpoint, 2 + 2 * engine) {
  writable(0x00, channelMask_);
  readable(0x08, runningCommands_);
  onWrite<u32>(0x0C, [this](u32 commands) { taskCommand(commands); });
  onWrite<u32>(0x24, [this](u32 strobes) { engineCommand(strobes); });
  // An engine that is ready and counting reads as 0x44000000.
  onRead<u32>(0x28, [this] { return (ready_ ? kReady : 0) | state << 24; });
  onWrite<u32>(0x2C, [this](u32 value) {
    interrupts.acknowledge(value >> 16);
    interrupts.enable(value & kSources);
  });
  onWrite<u32>(0x30, [this](u32 value) { interrupts.disable(value & kSources); });
  writable(0x34, mode_);
  writable(0x3C, totalCount_);
  writable(0x40, pretriggerCount_);
  readable(0x44, remainingCount);
  readable(0x48, waitCount);
}

void tTaskManager::taskCommand(u32 commands) {
  if (commands & kCommit) {
    committedChannels_ = channelMask_;
    point_ = 0;
  }
  if (commands & kReset) stopped_ = false;
  // Stop is handled after reset, so a write with both leaves the engine stopped. A finished run
  // still reads as done.
  if (commands & kStop) {
    stopped_ = true;
    halt(state == kDone ? kDone : kIdle);
  }
  if (commands & kUncommit) {
    committedChannels_ &= channelMask_;
    loaded_ = ready_ = false;
    halt(kIdle);
  }
  // Commands that arrive before the timer fires join the mask, and one interrupt reports them all.
  runningCommands_ |= commands & (kCommit | kReset | kStop | kUncommit);
  commandTimer_.once(kCommandTime, [this] { interrupts.raise(std::exchange(runningCommands_, 0)); });
}

// The strobes are taken in the order that a run needs, so a single write of 0x30003 loads,
// synchronizes, arms and starts, provided the reset command has come before.
void tTaskManager::engineCommand(u32 strobes) {
  if (strobes & kLoad) loaded_ = true;
  if (strobes & kSynchronize) synchronize();
  if (strobes & kArm) {
    remainingCount = mode_ & kHasReference ? pretriggerCount_ : totalCount_;
    waitCount = 0;
    halt(ready_ ? kWaitingForStart : kIdle);
  }
  if (strobes & kStart) startTrigger();
}

void tTaskManager::synchronize() {
  const auto lock = board().lock();
  ready_ = loaded_;
}

void tTaskManager::startTrigger() {
  const auto lock = board().lock();
  if (state != kWaitingForStart || stopped_) return;
  state = mode_ & kHasReference ? kPretrigger : kCounting;
  clock_.every(samplePeriod, [this] { sampleClock(); });
}

void tTaskManager::referenceTrigger() {
  const auto lock = board().lock();
  if (state != kWaitingForReference) return;
  state = kCounting;
  remainingCount = totalCount_;
  interrupts.raise(kReferenceTrigger);
}

void tTaskManager::sampleClock() {
  // A channel dropped from the mask is left out at once, while one added to it waits for the next
  // commit.
  if (onSampleClock_) onSampleClock_(committedChannels_ & channelMask_, point_++);
  interrupts.raise(kSampleClock);

  if (state == kWaitingForReference) {
    if (++waitCount == 0) interrupts.raise(kWaitCountWrapped);
    return;
  }
  // The test sees the count before the decrement, so a count of 3 lasts four clocks, and the
  // counter then wraps to 0xFFFFFFFF.
  if (remainingCount-- != 0) return;
  if (state == kPretrigger) {
    state = kWaitingForReference;
    return;
  }
  interrupts.raise(kCountDone);
  if (mode_ & kFreeRunning) return;
  remainingCount = totalCount_;
  halt(mode_ & kTriggerOnce ? kDone : kWaitingForStart);
}

void tTaskManager::halt(tState next) {
  clock_.stop();
  state = next;
}

}  // namespace model
