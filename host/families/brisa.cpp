/*
 * Registers the family of tBrisaDriver during static initialization, and hands addChannels to the
 * scanning tasks as their channel step.
 */
#include "host/scanning_task.h"
#include "model/recipes/scanning_boards.h"
#include "settings/channel_settings.h"

namespace host {
namespace {

void addChannels(tPluggedModule& module, tTask& task, const std::vector<u32>& channels, tStatus2& status) {
  // Both word lists are given three entries here, before addScanChannels takes the settings; the
  // other fields keep their defaults.
  tBrisaChannelInterfaceSettings settings;
  settings.data.wordListA.resize(3);
  settings.data.wordListB.resize(3);
  addScanChannels(module, task, "Brisa", settings, channels, status);
}

const tFamilyRegistration kBrisa({
    .driverClass = "tBrisaDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildBrisa(board); },
    .tasks = scanningTasks<addChannels>(),
});

}  // namespace
}  // namespace host
