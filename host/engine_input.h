#pragma once

#include "host/task_steps.h"
#include "settings/records/input_transfer_data.h"
#include "settings/records/timing_engine_data.h"

// The parts of an input task on a timing engine in the module's FPGA. `engineClass` is the engine primitive's class,
// without its namespace. The transfer's supervisor is added to a task before the engine's.
namespace host {

std::string engineSupervisorClass(const std::string& engineClass);
std::string engineTransferSupervisorClass(const std::string& engineClass);

/// On-demand reads of 32-bit values.
iPrimitiveSupervisor* addEngineTransfer(tTask& task, const std::string& engineClass, u32 channelCount,
                                        bool hardwareTimed, tStatus2& status);

iPrimitiveSupervisor* addEngineTiming(tTask& task, const std::string& supervisorClass, const tGeneralIdentifier& engine,
                                      const tVibrexTimingEngineData& timing, tStatus2& status,
                                      u32 secondPeerID = kNoRuntimePrimitiveID);

}  // namespace host
