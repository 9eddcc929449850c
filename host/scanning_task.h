/*
 * Builds and runs the two short input tasks of a scanning family, which supplies only the function
 * that adds its channels.
 */
#pragma once

#include "host/controller_input.h"

namespace host {

/// Adds a family's channel supervisor for these channels.
using tAddChannels = void (*)(tPluggedModule& module, tTask& task, const std::vector<u32>& channels, tStatus2& status);

// Both choices are template arguments, so each instance is a plain function that fits the pointer
// in tTaskKind.
template <tAddChannels kAddChannels, tInputMode kMode>
tSamples runScanningTask(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {0, 3, 5};
  tTask task;
  // Channels come first here, then transfer and timing.
  kAddChannels(module, task, channels, status);
  iPrimitiveSupervisor* const transfer = addInputTransfer(module, task, kMode, channels.size(), status);
  addInputTiming(module, task, kMode, status);
  return acquire(module, task, transfer, channels, status);
}

/// The tasks of a family of `tScanningDriver`.
template <tAddChannels kAddChannels>
std::vector<tTaskKind> scanningTasks() {
  return {{"on demand", runScanningTask<kAddChannels, tInputMode::kOnDemand>},
          {"single point", runScanningTask<kAddChannels, tInputMode::kSinglePoint>}};
}

}  // namespace host
