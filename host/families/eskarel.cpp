/*
 * Registers the family of tEskarelDriver, whose two tasks differ only in the input mode passed as
 * template argument.
 */
#include "host/eskarel_task.h"
#include "model/recipes/eskarel_board.h"

namespace host {
namespace {

template <tInputMode kMode>
tSamples runTask(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {6, 0, 3};
  tTask task;
  // The tEskarelInput is a temporary that ends with this statement; only the transfer's supervisor
  // is kept, for acquire to read through.
  iPrimitiveSupervisor* const transfer = tEskarelInput(module, kMode, channels, status).addTo(task, status);
  return acquire(module, task, transfer, channels, status);
}

const tFamilyRegistration kEskarel({
    .driverClass = "tEskarelDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildEskarel(board); },
    .tasks = {{"on demand", runTask<tInputMode::kOnDemand>}, {"single point", runTask<tInputMode::kSinglePoint>}},
});

}  // namespace
}  // namespace host
