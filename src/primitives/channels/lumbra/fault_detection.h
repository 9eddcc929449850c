#pragma once

#include "frame/sync.h"

namespace nQelPellam100 {

class tLumbraAnalogBoardControlRegMap;

/// The fault-detection circuit of Lumbra's analog board, which all tasks of a module share.
class tLumbraFaultDetectionPrimitive {
 public:
  tLumbraFaultDetectionPrimitive(tLumbraAnalogBoardControlRegMap& board, tStatus2& status)
      : board_(board), boardLock_(status) {}

  /// Has the board measure itself. kSelfTestOutOfRange for a result outside its window.
  void runSelfTest(tStatus2& status);

  /// kBadState when the board does not offer the circuit, as while the raw stream samples the board's own source.
  void checkSupported(tStatus2& status);

  // The circuit is on while it has a user. An `enable` that fails does not count.
  void enable(tStatus2& status);
  void disable(tStatus2& status);

  // Bit n of the mask stands for channel n; the upper four are ignored.
  void writeChannelCommandA(u8 channelMask, tStatus2& status);
  void writeChannelCommandB(u8 channelMask, tStatus2& status);

  /// A byte for each channel.
  u32 readFaultStatus(tStatus2& status);

 private:
  void switchCircuit(bool on, tStatus2& status);
  void writeCommand(u32 command, u8 channelMask, tStatus2& status);
  void checkResults(tStatus2& status);

  tLumbraAnalogBoardControlRegMap& board_;
  tMutex boardLock_;  // for the count and the registers, whose caches all tasks share
  u32 useCount_ = 0;
};

}  // namespace nQelPellam100
