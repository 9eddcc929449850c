#pragma once

#include <atomic>

#include "frame/namespaces.h"

namespace nQelPellam100 {

class tAI;
class tAO;
class tDI;
class tDO;
class tGenericTimer;
class tInTimer;
class tOutTimer;

/// What the users of one input timer share.
struct tInTimerHandle {
  tInTimer& timer;
  /// 1 for analog input, otherwise 0; the timer's reset writes it to the hardware.
  const u32 mode;
  /// The number of open configuration brackets.
  std::atomic<u32> useCount = 0;
};

/// What the users of one output timer share.
struct tOutTimerHandle {
  tOutTimer& timer;
  /// These mirror the start and the stop of a generation.
  u32 firstRunFlag = 0;
  u32 secondRunFlag = 0;
  u32 thirdRunFlag = 0;
  /// The number of open configuration brackets.
  std::atomic<u32> useCount = 0;
};

/// An engine's map together with the handle of the timer embedded in it. The bus keeps one for each engine.
template <class tMap>
struct tInputEngineRecord : tInTimerHandle {
  tInputEngineRecord(tMap& engineMap, tInTimer& inTimer, u32 timerMode)
      : tInTimerHandle{inTimer, timerMode}, map(engineMap) {}

  tMap& map;
};

template <class tMap>
struct tOutputEngineRecord : tOutTimerHandle {
  tOutputEngineRecord(tMap& engineMap, tOutTimer& outTimer) : tOutTimerHandle{outTimer}, map(engineMap) {}

  tMap& map;
};

using tAIEngineRecord = tInputEngineRecord<tAI>;
using tAOEngineRecord = tOutputEngineRecord<tAO>;

}  // namespace nQelPellam100
