#include "host/engine_input.h"

#include "host/controller_input.h"
#include "settings/input_transfer_settings.h"
#include "settings/timing_settings.h"

namespace host {

std::string engineSupervisorClass(const std::string& engineClass) {
  return "tVibrexTimingEngineSupervisor<nQelPellam100::" + engineClass + ">";
}

std::string engineTransferSupervisorClass(const std::string& engineClass) {
  const std::string engine = "nQelPellam100::" + engineClass;
  const std::string primitive = "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<" + engine + ">";
  return "tVibrexTimingEngineImmediateTransferSupervisor<" + primitive + "," + engine + ">";
}

iPrimitiveSupervisor* addEngineTransfer(tTask& task, const std::string& engineClass, u32 channelCount,
                                        bool hardwareTimed, tStatus2& status) {
  tInputImmediateTransferSettings settings;
  // The event comes when a count has run out, which in a paced run is not after each sample.
  settings.data = {.waitMode = hardwareTimed ? 2 : 0,
                   .channelCount = channelCount,
                   .sampleStride = sizeof(u32),
                   .hardwareTimed = hardwareTimed};
  settings.link.linkedSupervisorID = kTimingID;
  return addSupervisor(task, engineTransferSupervisorClass(engineClass), "tInputImmediateTransferSettings", settings,
                       status);
}

iPrimitiveSupervisor* addEngineTiming(tTask& task, const std::string& supervisorClass, const tGeneralIdentifier& engine,
                                      const tVibrexTimingEngineData& timing, tStatus2& status, u32 secondPeerID) {
  tVibrexTimingEngineSettings settings;
  settings.data = timing;
  reportFailure(timing, status, tOrigin::here());
  settings.parameters.identifier = engine;
  settings.parameters.secondPeerID = secondPeerID;
  settings.setRuntimePrimitiveID(kTimingID, status);
  return addSupervisor(task, supervisorClass, "tVibrexTimingEngineSettings", settings, status);
}

}  // namespace host
