#pragma once

#include "host/task_steps.h"

namespace fuzz {

using tRequests = std::vector<host::tSupervisorRequest>;

/// The tasks of the module's family, and one for each service that a module may offer. The module is open.
std::vector<tRequests> recordValidTasks(host::tPluggedModule& module);

/// The supervisor classes that accept the request's settings.
std::vector<std::string> supervisorsFor(const host::tSupervisorRequest& request);

}  // namespace fuzz
