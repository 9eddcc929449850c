#pragma once

#include "host/task_steps.h"
#include "tests/fuzz/device/choices.h"

// Changes to the wire form of settings that leave most of it valid, so that they get past the first check.
namespace fuzz {

/// Gives one integer another value.
void changeField(host::tSupervisorRequest& request, tChoices& choices);

/// Gives one sequence or string another length, by repeating or dropping its first element.
void resizeSequence(host::tSupervisorRequest& request, tChoices& choices);

/// Overwrites any stretch with any bytes.
void overwriteBytes(host::tSupervisorRequest& request, tChoices& choices);

}  // namespace fuzz
