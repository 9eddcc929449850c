#pragma once

#include "frame/polling.h"
#include "regmaps/modules/lumbra/analog_board_control.h"

namespace nQelPellam100 {

/// Waits for Lumbra's analog board to take over its control register; kBadState after 15 ms.
inline void waitWhileBoardBusy(tLumbraAnalogBoardControlRegMap& board, tStatus2& status) {
  constexpr tPoll kPoll = {.limit = 15_ms, .onTimeout = kBadState, .verdict = tVerdict::kRecheck};
  const auto isIdle = [&] { return !board.state.readBusy(status); };
  if (!isIdle()) pollUntil(kPoll, status, isIdle);
}

}  // namespace nQelPellam100
