/*
 * Ends a commit command by polling: it waits up to 10 seconds for state bit 0 to clear, then
 * acknowledges with bit 16 and zeroes register 0x00, even after a timeout.
 */
#include "primitives/channels/resampling/task_manager_protocol.h"

#include "regmaps/modules/resampling/task_manager.h"

namespace nQelPellam100::nTaskManager {

void finishPolledCommit(tResampTEsTaskManagerRegMap& taskManager, tStatus2& status) {
  constexpr u32 kCommit = 0;
  constexpr tPoll kCommitPoll = {.limit = 10000_ms, .onTimeout = kSuccess};
  pollUntil(kCommitPoll, status, [&] { return taskManager.taskState.readBits(tBits(kCommit), status) == 0; });
  taskManager.writeReg0x2C(acknowledgeBit(kCommit), status);
  taskManager.readStatusRegister(status);
  taskManager.setReg0x00(0, status);
  taskManager.flushReg0x00(status);
}

}  // namespace nQelPellam100::nTaskManager
