/*
 * Registers the family of tMorvikDriver with one input task, compiled for three modes that
 * tMorvikInput tells apart.
 */
#include "model/recipes/morvik.h"

#include "host/morvik_task.h"

namespace host {
namespace {

template <tMorvikInput::tMode kMode>
tSamples run(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {0, 4, 7};
  tTask task;
  // The tMorvikInput lives only for this statement, while the supervisor it adds is kept for
  // reading. The mode given here must be the one tested below for the factor 2.
  iPrimitiveSupervisor* const transfer = tMorvikInput(module, kMode, channels, status).addTo(task, status);
  // On demand, the engine converts two points for each that is read.
  return acquire(module, task, transfer, channels, status, kMode == tMorvikInput::kOnDemand ? 2 : 1);
}

const tFamilyRegistration kMorvik({
    .driverClass = "tMorvikDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildMorvik(board); },
    .tasks = {{"on demand", run<tMorvikInput::kOnDemand>},
              {"clocked", run<tMorvikInput::kClocked>},
              {"single point", run<tMorvikInput::kSinglePoint>}},
});

}  // namespace
}  // namespace host
