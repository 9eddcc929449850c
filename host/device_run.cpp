#include "host/device_run.h"

#include <set>

namespace host {

std::vector<const tDeviceCaps*> families() {
  std::set<const tFamily*> seen;
  std::vector<const tDeviceCaps*> models = supportedModels();
  std::erase_if(models, [&](const tDeviceCaps* caps) { return !seen.insert(findFamily(*caps)).second; });
  return models;
}

void runTasks(tPluggedModule& module, tStatus2& status) {
  for (const tTaskKind& task : module.family.tasks) {
    if (status.isNotFatal()) task.run(module, status);
  }
}

std::optional<tStepResult> runDevice(tPluggedModule& module, const std::function<void(const tStepResult&)>& onStep) {
  std::optional<tStepResult> failure;
  const auto run = [&](const char* name, auto step) {
    tStepResult result{name};
    step(result);
    if (onStep) onStep(result);
    if (!failure && result.status.isFatal()) failure = result;
  };

  run("attach", [&](tStepResult& result) { module.attach(result.status); });
  if (!failure) run("open", [&](tStepResult& result) { module.open(result.status); });
  if (!failure) {
    run("self-test", [&](tStepResult& result) {
      if (!module.selfTest(result.status) && result.status.isNotFatal()) result.remark = "no self-test";
    });
  }
  for (const tTaskKind& task : module.family.tasks) {
    if (failure) break;
    run(task.name, [&](tStepResult& result) {
      result.samples = task.run(module, result.status);
      if (module.simulated) result.remark = "ok, no samples when simulated";
    });
  }
  run("close", [&](tStepResult& result) { module.close(result.status); });
  module.deleteDriver();
  return failure;
}

}  // namespace host
