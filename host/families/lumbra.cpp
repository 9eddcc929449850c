/*
 * Registers the family of tLumbraDriver with three modes of one channel input and a raw stream.
 * The channel input goes through a transfer supervisor and acquire. The raw stream has no
 * transfer: the task is started, hosted time is advanced and the values are picked out of the
 * model.
 */
#include "model/recipes/lumbra.h"

#include "host/lumbra_task.h"
#include "model/modules/resampling/raw_stream.h"
#include "platform/hosted/kernel/clock.h"

namespace host {
namespace {

enum class tMode { kOnDemand, kClocked, kSinglePoint };

template <tMode kMode>
tSamples run(tPluggedModule& module, tStatus2& status) {
  constexpr bool kSinglePoint = kMode == tMode::kSinglePoint;
  const std::vector<u32> channels = {0, 1, 3};
  tTask task;
  // Single points use the input controller's transfer, and the other modes the engine's. The
  // channel settings below are told of single point as well, so both depend on the one constant.
  iPrimitiveSupervisor* const transfer =
      kSinglePoint ? addInputTransfer(module, task, tInputMode::kSinglePoint, channels.size(), status)
                   : addEngineTransfer(task, kResamplingEngine, channels.size(), kMode == tMode::kClocked, status);
  tVibrexTimingEngineData timing = resamplingTiming(channels);
  timing.softwareTimed = kMode == tMode::kOnDemand;
  addResamplingTiming(module, task, timing, status);
  addLumbraChannels(task, lumbraChannels(module, channels, 0, kSinglePoint), status);
  // Fault detection is added in the clocked mode only, for just the channels in the list.
  if (kMode == tMode::kClocked) addLumbraFaultDetection(module, task, maskOf(channels), true, status);
  // On demand, the engine converts two points for each that is read.
  return acquire(module, task, transfer, channels, status, timing.softwareTimed ? 2 : 1);
}

// Buffered streaming is the resource library's business, so the values are taken from the modelled FIFO.
tSamples runRawStream(tPluggedModule& module, tStatus2& status) {
  constexpr size_t kPoints = 4;
  tTask task;
  addLumbraRawStream(module, task, {{.kind = 1, .value = 2}, {.kind = 8, .value = 3}}, status);
  tSamples samples;
  if (startTask(module, task, status)) {
    const model::tRawStream& stream = module.board.get<model::tRawStream>();
    // Four sample periods of hosted time are let pass, taken from the stream's own period, so the
    // wait follows the configured rate.
    hosted::advance(stream.samplePeriod * kPoints);
    // The labels repeat the kinds of the two entries above, in the order in which their values
    // alternate.
    samples.channels = {1, 8};
    // Two values make a point, so 8 are needed. The loop below stops on a fatal status before it
    // indexes the values.
    if (stream.values.size() < 2 * kPoints) setTStatus2(status, kBadCount);
    for (size_t point = 0; point < kPoints && status.isNotFatal(); ++point) {
      // Point 3 takes values 6 and 7.
      samples.points.push_back({stream.values[2 * point], stream.values[2 * point + 1]});
    }
  }
  // Runs even when the start failed, then with empty samples.
  checkAgainstModel(samples, status);
  task.goTo(hosted::tTaskState::kInitialized, status);
  return samples;
}

const tFamilyRegistration kLumbra({
    .driverClass = "tLumbraDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildLumbra(board); },
    .tasks = {{"on demand", run<tMode::kOnDemand>},
              {"clocked", run<tMode::kClocked>},
              {"single point", run<tMode::kSinglePoint>},
              {"raw stream", runRawStream}},
});

}  // namespace
}  // namespace host
