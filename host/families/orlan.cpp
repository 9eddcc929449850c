#include "model/recipes/orlan.h"

#include "host/orlan_task.h"

namespace host {
namespace {

template <bool kClocked>
tSamples run(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {0, 2, 5};
  tTask task;
  iPrimitiveSupervisor* const transfer = tOrlanInput(module, kClocked, channels, status).addTo(task, status);
  // On demand, the engine converts two points for each that is read.
  return acquire(module, task, transfer, channels, status, kClocked ? 1 : 2);
}

const tFamilyRegistration kOrlan({
    .driverClass = "tOrlanDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps& caps) { model::buildOrlan(board, caps.productID()); },
    .tasks = {{"on demand", run<false>}, {"clocked", run<true>}},
});

}  // namespace
}  // namespace host
