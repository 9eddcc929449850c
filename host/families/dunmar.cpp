/*
 * Registers the family of tDunmarDriver during static initialization: a board builder, and the
 * scanning tasks with addChannels compiled in as the step that supplies default channel settings
 * under the name "Dunmar".
 */
#include "host/scanning_task.h"
#include "model/recipes/scanning_boards.h"
#include "settings/channel_settings.h"

namespace host {
namespace {

void addChannels(tPluggedModule& module, tTask& task, const std::vector<u32>& channels, tStatus2& status) {
  tDunmarChannelInterfaceSettings settings;
  addScanChannels(module, task, "Dunmar", settings, channels, status);
}

const tFamilyRegistration kDunmar({
    .driverClass = "tDunmarDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildDunmar(board); },
    .tasks = scanningTasks<addChannels>(),
});

}  // namespace
}  // namespace host
