#pragma once

#include <functional>

#include "host/plugged_module.h"

namespace host {

/// The first model of each family.
std::vector<const tDeviceCaps*> families();

/// Runs the family's tasks on an open module, up to the first that fails.
void runTasks(tPluggedModule& module, tStatus2& status);

struct tStepResult {
  std::string name;
  tStatus2 status;
  tSamples samples;
  /// What to say in place of "ok", if anything.
  std::string remark;
};

/// Attaches, opens, tests, runs the family's tasks, closes and deletes the driver. A step that fails skips those up to
/// the close. Answers the first that failed, if any.
std::optional<tStepResult> runDevice(tPluggedModule& module,
                                     const std::function<void(const tStepResult&)>& onStep = {});

}  // namespace host
