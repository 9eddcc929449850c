/*
 * Registers the family of tCorvoDriver during static initialization: a board builder, and the
 * scanning tasks with addChannels compiled in as the step that supplies default channel settings
 * under the name "Corvo".
 */
#include "host/scanning_task.h"
#include "model/recipes/scanning_boards.h"
#include "settings/channel_settings.h"

namespace host {
namespace {

void addChannels(tPluggedModule& module, tTask& task, const std::vector<u32>& channels, tStatus2& status) {
  tCorvoChannelInterfaceSettings settings;
  addScanChannels(module, task, "Corvo", settings, channels, status);
}

const tFamilyRegistration kCorvo({
    .driverClass = "tCorvoDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildCorvo(board); },
    .tasks = scanningTasks<addChannels>(),
});

}  // namespace
}  // namespace host
