#pragma once

#include <array>

#include "primitives/channels/command_completion.h"

namespace nQelPellam100 {

class tPuretoneTaskManagerRegMap;

/// The conversation with the task manager of one pure-tone generator, whose commands complete by interrupt.
class tPureToneTask {
 public:
  /// Each is a bit of the command register, and the interrupt source that reports its completion.
  enum tCommand : u32 { kFirstCommitStep = 0, kStart = 1, kStop = 2, kSecondCommitStep = 3 };

  /// Waits for the task manager to become idle, then enables its interrupts.
  tPureToneTask(tPuretoneTaskManagerRegMap& taskManager, bool simulated, tStatus2& status);
  ~tPureToneTask();

  /// `channelMask` is the module's, in which the outputs follow the inputs.
  void selectChannels(u32 channelMask, tStatus2& status);
  /// Gives the command and waits; kHandshakeTimeout at `origin`.
  void run(tCommand command, const tOrigin& origin, tStatus2& status);
  /// Ends every wait.
  void signalEvents() const;
  bool handleInterrupt(u32 statusWord, tStatus2& status);

 private:
  tPuretoneTaskManagerRegMap& taskManager_;
  std::array<tCommandCompletion, 4> completions_;  // by command
};

}  // namespace nQelPellam100
