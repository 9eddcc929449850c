#include "model/recipes/jastro.h"

#include "host/jastro_task.h"

namespace host {
namespace {

tSamples runTimedInput(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {0, 1, 3};
  tTask task;
  iPrimitiveSupervisor* const transfer = addResamplingTransfer(task, channels.size(), status);
  addResamplingTiming(module, task, resamplingTiming(channels), status);
  addJastroChannels(task, jastroChannels(module, channels), status);
  return acquire(module, task, transfer, channels, status);
}

const tFamilyRegistration kJastro({
    .driverClass = "tJastroDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildJastro(board); },
    .tasks = {{"timed input", runTimedInput}},
});

}  // namespace
}  // namespace host
