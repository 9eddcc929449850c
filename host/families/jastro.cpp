/*
 * Registers the family of tJastroDriver with one input task, compiled once for on demand and once
 * for clocked.
 */
#include "model/recipes/jastro.h"

#include "host/jastro_task.h"

namespace host {
namespace {

template <bool kClocked>
tSamples run(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {0, 1, 3};
  tTask task;
  // The flag given to the transfer and the `softwareTimed` set below are opposites of the same
  // parameter and must change together. The channel list also feeds the timing and the channel
  // settings, so that all of them agree on three channels.
  iPrimitiveSupervisor* const transfer = addEngineTransfer(task, kResamplingEngine, channels.size(), kClocked, status);
  tVibrexTimingEngineData timing = resamplingTiming(channels);
  timing.softwareTimed = !kClocked;
  addResamplingTiming(module, task, timing, status);
  addJastroChannels(task, jastroChannels(module, channels), status);
  // On demand, the engine converts two points for each that is read.
  return acquire(module, task, transfer, channels, status, kClocked ? 1 : 2);
}

const tFamilyRegistration kJastro({
    .driverClass = "tJastroDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildJastro(board); },
    .tasks = {{"on demand", run<false>}, {"clocked", run<true>}},
});

}  // namespace
}  // namespace host
