/*
 * Registers the family of tKelvorDriver with two channel inputs and a reading of the cold
 * junction. The channel inputs differ in transfer, channel list and assignment, and share the rest
 * in acquireChannels. The cold junction bypasses that path: it starts the task, reads and takes it
 * down by itself.
 */
#include "model/recipes/kelvor.h"

#include "host/kelvor_task.h"
#include "model/modules/resampling/kelvor_front_end.h"

namespace host {
namespace {

// The caller must have added the transfer to the same task already; channels and timing follow,
// and acquire does the rest.
tSamples acquireChannels(tPluggedModule& module, tTask& task, iPrimitiveSupervisor* transfer,
                         const std::vector<u32>& channels, u32 assignment, tStatus2& status) {
  addKelvorChannels(task, kelvorChannels(module, channels, assignment), status);
  addKelvorTiming(module, task, channels, status);
  return acquire(module, task, transfer, channels, status);
}

tSamples runTimedInput(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {2, 9, 31};
  tTask task;
  // The transfer is sized from the same list that acquireChannels configures, so the two cannot
  // differ in channel count.
  iPrimitiveSupervisor* const transfer = addResamplingTransfer(task, channels.size(), status);
  return acquireChannels(module, task, transfer, channels, kKelvorLowerHalf, status);
}

tSamples runSinglePoint(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {5, 6};
  tTask task;
  iPrimitiveSupervisor* const transfer =
      addInputTransfer(module, task, tInputMode::kSinglePoint, channels.size(), status);
  return acquireChannels(module, task, transfer, channels, kKelvorUpperHalf, status);
}

tSamples runColdJunction(tPluggedModule& module, tStatus2& status) {
  tTask task;
  iPrimitiveSupervisor* const transfer = addKelvorColdJunction(module, task, status);
  tSamples samples;
  // Reads two points of a single value each, labelled channel 0. If the start fails there are no
  // points and the loop below does nothing.
  if (startTask(module, task, status)) samples = readPoints(transfer, {0}, 2, status);
  for (const std::vector<u32>& point : samples.points) {
    // The value must equal what the modelled front end holds, bit for bit, with no scaling in
    // between.
    if (point.front() != module.board.get<model::tKelvorFrontEnd>().coldJunction) setTStatus2(status, kFirmwareFault);
  }
  task.goTo(hosted::tTaskState::kInitialized, status);
  return samples;
}

const tFamilyRegistration kKelvor({
    .driverClass = "tKelvorDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps& caps) { model::buildKelvor(board, caps.productID()); },
    .tasks = {{"timed input", runTimedInput}, {"single point", runSinglePoint}, {"cold junction", runColdJunction}},
});

}  // namespace
}  // namespace host
