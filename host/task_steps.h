#pragma once

#include <qel/acquisition/streams.h>

#include "host/plugged_module.h"
#include "platform/hosted/resources/task.h"

// What the families' tasks are made of. Class names are given without their namespace.
namespace host {

using hosted::tTask;

/// Adds a supervisor, whose settings cross into the module as bytes. Null on failure.
iPrimitiveSupervisor* addSupervisor(tTask& task, const std::string& supervisorClass, const std::string& settingsClass,
                                    const iPrimitiveSettings& settings, tStatus2& status);

/// What user mode sends for one supervisor. These names have their namespace.
struct tSupervisorRequest {
  std::string supervisorClass;
  std::string settingsClass;
  std::vector<u8> settings;
};

/// Runs the function, and answers what it asked of `addSupervisor`.
std::vector<tSupervisorRequest> recordRequests(const std::function<void()>& run);

/// "tChannelInterfaceSupervisor<...>" over a primitive of nQelPellam100 and a settings class.
std::string channelSupervisorClass(const std::string& primitiveClass, const std::string& settingsClass);

/// True when the task now runs. On a simulated device it is only reserved and connected: the registers there are plain
/// memory, which answers none of a commit's handshakes.
bool startTask(const tPluggedModule& module, tTask& task, tStatus2& status);

/// Sends a supervisor a control code with these words, and answers the one word that it may write back.
u32 controlWord(iPrimitiveSupervisor* supervisor, u32 code, std::vector<u32> in, tStatus2& status);

/// Reads 32-bit values from a started task's transfer supervisor.
tSamples readPoints(iPrimitiveSupervisor* transfer, std::vector<u32> channels, u32 count, tStatus2& status);

/// kFirmwareFault unless these are the model's points from `firstPoint` on, `pointStep` apart.
void checkAgainstModel(const tSamples& samples, tStatus2& status, u32 firstPoint = 0, u32 pointStep = 1);

/// Starts an input task, reads and checks a few points unless the module is simulated, and takes the task down.
tSamples acquire(tPluggedModule& module, tTask& task, iPrimitiveSupervisor* transfer, std::vector<u32> channels,
                 tStatus2& status, u32 pointStep = 1);

}  // namespace host
