#pragma once

#include <utility>
#include <vector>

#include "model/controller/interrupt_sources.h"

namespace model {

// One of the 8676's pure-tone generators: the port that takes its load sequence, and the pulse that precedes that.
class tPureToneGenerator : public tDevice {
 public:
  tPureToneGenerator(tBoard& board, u32 base) : tDevice(board, base) {
    onWrite<u32>(0x10, [this](u32 value) {
      if (value & bit(0)) sequence.clear();
    });
    onWrite<u32>(0x1C, [this](u32 value) { sequence.push_back(value); });
  }

  // Since the last pulse.
  std::vector<u32> sequence;
};

// The task manager of a generator. It plays only if both steps of a commit came before the start.
class tPureToneTaskManager : public tDevice {
 public:
  // The commands, and the sources that report their completion.
  static constexpr u32 kFirstCommitStep = bit(0);
  static constexpr u32 kStart = bit(1);
  static constexpr u32 kStop = bit(2);
  static constexpr u32 kSecondCommitStep = bit(3);

  tPureToneTaskManager(tBoard& board, u32 base, tEndpoint& endpoint, u32 statusByteOffset)
      : tDevice(board, base), interrupts(endpoint, statusByteOffset) {
    onWrite<u32>(0x00, [this](u32 mask) {
      channelMask_ = mask;
      commitSteps_ = 0;
    });
    readable(0x08, runningCommands_);
    onWrite<u32>(0x0C, [this](u32 commands) { command(commands); });
    onWrite<u32>(0x2C, [this](u32 value) {
      interrupts.acknowledge(value >> 16);
      interrupts.enable(value & kCommands);
    });
    onWrite<u32>(0x30, [this](u32 value) { interrupts.disable(value & kCommands); });
  }

  // A mask of outputs.
  u32 playingChannels() const { return playing_ ? channelMask_ : 0; }

  tInterruptSources interrupts;

 private:
  static constexpr u32 kCommitSteps = kFirstCommitStep | kSecondCommitStep;
  static constexpr u32 kCommands = kCommitSteps | kStart | kStop;

  void command(u32 commands) {
    commitSteps_ |= commands & kCommitSteps;
    if (commands & kStart) playing_ = commitSteps_ == kCommitSteps;
    if (commands & kStop) playing_ = false;
    runningCommands_ |= commands & kCommands;
    timer_.once(20us, [this] { interrupts.raise(std::exchange(runningCommands_, 0)); });
  }

  u32 channelMask_ = 0;
  u32 commitSteps_ = 0;
  u32 runningCommands_ = 0;
  bool playing_ = false;
  tTimer timer_{schedule()};
};

}  // namespace model
