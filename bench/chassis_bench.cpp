// What modules cost each other: one of each driver is opened, runs its tasks and is closed, either alone in the machine
// or with all the others open. The time is that of all threads, and includes the stand-ins and the model.

#include <benchmark/benchmark.h>

#include <list>
#include <span>

#include "bench/module_scope.h"
#include "host/device_run.h"
#include "platform/hosted/kernel/footprint.h"

namespace host {
namespace {

/// Answers the bytes that were held while all were open.
size_t useTogether(std::span<const tDeviceCaps* const> models, benchmark::State& state) {
  state.PauseTiming();
  std::list<tPluggedModule> modules;
  for (const tDeviceCaps* caps : models) modules.emplace_back(*caps).board.setRecording(false);
  const size_t heldBefore = hosted::liveBlockBytes();
  state.ResumeTiming();

  tStatus2 status;
  for (tPluggedModule& module : modules) {
    module.attach(status);
    module.open(status);
  }
  for (tPluggedModule& module : modules) runTasks(module, status);
  const size_t held = hosted::liveBlockBytes() - heldBefore;
  for (tPluggedModule& module : modules) {
    module.close(status);
    module.deleteDriver();
  }

  state.PauseTiming();
  modules.clear();
  state.ResumeTiming();
  if (status.isFatal()) state.SkipWithError("a module failed");
  return held;
}

void EachModuleAlone(benchmark::State& state) {
  const tModuleScope loaded;
  const std::vector<const tDeviceCaps*> models = families();
  size_t mostHeld = 0;
  for (auto _ : state) {
    for (const tDeviceCaps* caps : models) mostHeld = std::max(mostHeld, useTogether({&caps, 1}, state));
  }
  state.counters["most_bytes"] = mostHeld;
}
BENCHMARK(EachModuleAlone)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void FullChassis(benchmark::State& state) {
  const tModuleScope loaded;
  const std::vector<const tDeviceCaps*> models = families();
  for (auto _ : state) state.counters["bytes"] = useTogether(models, state);
}
BENCHMARK(FullChassis)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace host
