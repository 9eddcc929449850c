/*
 * Exercises a power amplifier's switch and fault latch, and the EEPROM, on the boards of
 * tQuarroDriver. The amplifier tasks share addAmplifier and finish: both gather two readings that
 * must be 1 and then 0. The EEPROM task uses a separate short task for each command and reopens
 * the module between writing and reading.
 */
#include "host/task_steps.h"
#include "model/accessories/port.h"
#include "model/controller/static_outputs.h"
#include "model/recipes/output_boards.h"
#include "platform/hosted/kernel/clock.h"
#include "settings/task_settings.h"
#include "supervisors/calibration/eeprom_commands.h"
#include "supervisors/output/power_amp_supervisor.h"

namespace host {
namespace {

using enum hosted::tTaskState;

constexpr u32 kChannel = 1;

iPrimitiveSupervisor* addAmplifier(tPluggedModule& module, tTask& task, tStatus2& status) {
  tPowerAmpSettings settings;
  // The primitive is looked up by name and channel index, so kChannel here must match the output
  // and the fault line that the tasks look at.
  settings.identifier = module.identifier("PowerAmplifierPrim", kChannel);
  return addSupervisor(task, "tPowerAmpSupervisor", "tPowerAmpSettings", settings, status);
}

/// Takes the task down, and answers the channel's readings, which must be 1 and then 0.
tSamples finish(tTask& task, const std::vector<u32>& readings, tStatus2& status) {
  // No readings means that the task did not start, and the status is then left as the start set
  // it.
  if (!readings.empty() && readings != std::vector<u32>{1, 0}) setTStatus2(status, kFirmwareFault);
  task.goTo(kInitialized, status);
  tSamples samples{{kChannel}};
  for (const u32 reading : readings) samples.points.push_back({reading});
  return samples;
}

tSamples switchOnAndOff(tPluggedModule& module, tStatus2& status) {
  tTask task;
  iPrimitiveSupervisor* const amplifier = addAmplifier(module, task, status);
  std::vector<u32> enabled;
  if (startTask(module, task, status)) {
    for (const u32 value : {1u, 0u}) {
      controlWord(amplifier, kControlEnableAmplifier, {value}, status);
      // The output is active low: enabling with 1 must drive it low, which reads as 1, and
      // disabling must give 0.
      enabled.push_back(module.board.get<model::tStaticOutputs>().isDrivenLow(kChannel));
    }
  }
  return finish(task, enabled, status);
}

tSamples latchAFault(tPluggedModule& module, tStatus2& status) {
  tTask task;
  iPrimitiveSupervisor* const amplifier = addAmplifier(module, task, status);
  std::vector<u32> faulted;
  if (startTask(module, task, status)) {
    // The fault line is raised and lowered again before anything is read, with time to settle at
    // each level.
    for (const bool level : {true, false}) {
      module.board.get<model::tAccessoryPort>().setPortLine(model::kQuarroFirstFaultLine + kChannel, level);
      hosted::settle();
    }
    while (faulted.size() < 2) faulted.push_back(controlWord(amplifier, kControlReadAmplifierFault, {}, status));
  }
  return finish(task, faulted, status);
}

/// Runs one command of the EEPROM's supervisor in a task of its own.
u32 commandEEPROM(tPluggedModule& module, u32 mode, u32 code, std::vector<u32> in, tStatus2& status) {
  tEEPROMSettings settings;
  settings.identifier = module.identifier("tEEPROM");
  tTask task;
  iPrimitiveSupervisor* const eeprom = addSupervisor(task, "tEEPROMSupervisor", "tEEPROMSettings", settings, status);
  // The commands need the task connected, not started.
  if (status.isNotFatal()) task.goTo(kConnected, status);
  // The mode is set before the command and put back to idle after it, and the task is taken down
  // in any case, so the next command begins from the same state.
  controlWord(eeprom, mode, {}, status);
  const u32 answer = controlWord(eeprom, code, std::move(in), status);
  controlWord(eeprom, nEEPROMCommands::kSetIdleMode, {}, status);
  task.goTo(kInitialized, status);
  return answer;
}

tSamples keepAWord(tPluggedModule& module, tStatus2& status) {
  using namespace nEEPROMCommands;
  constexpr u32 kWord = 0x600DF00D;
  // A simulated module returns at once, with no command sent.
  if (module.simulated) return {};
  commandEEPROM(module, kSetWriteMode, kEraseAndWriteWordFieldById, {kThirdWordField, sizeof(u32), kWord}, status);
  // Closing and opening the module between the two commands means that the word is read back
  // through a fresh session, not from state kept since the write.
  module.close(status);
  module.open(status);
  const u32 word = commandEEPROM(module, kSetReadMode, kReadWordFieldById, {kThirdWordField, sizeof(u32)}, status);
  if (word != kWord) setTStatus2(status, kFirmwareFault);
  return {};
}

const tFamilyRegistration kQuarro({
    .driverClass = "tQuarroDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildQuarro(board); },
    .tasks = {{"on, then off", switchOnAndOff}, {"fault latch", latchAFault}, {"EEPROM", keepAWord}},
});

}  // namespace
}  // namespace host
