/*
 * Registers the family of tGorskDriver with one input task compiled for three modes. The mode
 * picks the kind of transfer, the timing flag and the number of conversions expected for each
 * point read; channel settings and clock period are the same throughout.
 */
#include "host/controller_input.h"
#include "host/engine_input.h"
#include "model/recipes/scanning_boards.h"
#include "settings/channel_settings.h"

namespace host {
namespace {

constexpr char kEngine[] = "tPXIe_VX_VibrexTimingEnginePrimitive";
constexpr u32 kTicksPerMillisecond = 100'000;

enum class tMode { kOnDemand, kClocked, kSinglePoint };

template <tMode kMode>
tSamples run(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {0, 3, 5};
  tTask task;
  tGorskChannelInterfaceSettings settings;
  // Sized by the module's channel count and not by the three channels in use, so there is an entry
  // for channels outside the list too.
  settings.data.gorskEntries.resize(module.caps.channelCount);
  addScanChannels(module, task, "Gorsk", settings, channels, status);

  // Single points take the transfer of the input controller. The other two modes share the
  // engine's transfer, whose flag is true only when clocked.
  iPrimitiveSupervisor* const transfer =
      kMode == tMode::kSinglePoint
          ? addInputTransfer(module, task, tInputMode::kSinglePoint, channels.size(), status)
          : addEngineTransfer(task, kEngine, channels.size(), kMode == tMode::kClocked, status);

  tVibrexTimingEngineData timing;
  // This flag must agree with the transfer chosen above, and it also selects the factor 2 passed
  // to acquire.
  timing.softwareTimed = kMode == tMode::kOnDemand;
  timing.wordBlock.blockWord0 = kTicksPerMillisecond;
  addEngineTiming(task, engineSupervisorClass(kEngine), module.identifier("AITimingController"), timing, status);

  // On demand, the engine converts two points for each that is read.
  return acquire(module, task, transfer, channels, status, timing.softwareTimed ? 2 : 1);
}

const tFamilyRegistration kGorsk({
    .driverClass = "tGorskDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildGorsk(board); },
    .tasks = {{"on demand", run<tMode::kOnDemand>},
              {"clocked", run<tMode::kClocked>},
              {"single point", run<tMode::kSinglePoint>}},
});

}  // namespace
}  // namespace host
