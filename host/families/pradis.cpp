/*
 * Registers the family of tPradisDriver during static initialization: a board builder, and the
 * scanning tasks with addChannels compiled in as the step that supplies default channel settings
 * under the name "Pradis".
 */
#include "host/scanning_task.h"
#include "model/recipes/scanning_boards.h"
#include "settings/channel_settings.h"

namespace host {
namespace {

void addChannels(tPluggedModule& module, tTask& task, const std::vector<u32>& channels, tStatus2& status) {
  tPradisChannelInterfaceSettings settings;
  addScanChannels(module, task, "Pradis", settings, channels, status);
}

const tFamilyRegistration kPradis({
    .driverClass = "tPradisDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildPradis(board); },
    .tasks = scanningTasks<addChannels>(),
});

}  // namespace
}  // namespace host
