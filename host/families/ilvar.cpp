/*
 * Writes a known ramp of codes to the analog outputs in three ways and compares what the modelled
 * DACs received with it. Each task adds the DAC settings, a transfer and, unless on demand, a
 * timing supervisor; commit then empties the model's record, and finish compares and takes the
 * task down. A fourth task provokes two error codes by planting them in the model. On a simulated
 * module nothing is written or compared.
 */
#include "frame/device_codes.h"
#include "host/controller_output.h"
#include "model/controller/analog_output.h"
#include "model/recipes/output_boards.h"
#include "platform/hosted/kernel/clock.h"
#include "supervisors/transfer/single_point_supervisor.h"

namespace host {
namespace {

using enum hosted::tTaskState;

constexpr u32 kPoints = 4;
constexpr u32 kClockTimeoutMs = 1000;

// The order matters: codes are interleaved in it, and finish expects the DACs to receive them in
// it.
const std::vector<u32> kChannels = {6, 0, 3};

/// A ramp through zero, whose low byte is the channel.
std::vector<i16> ramp() {
  std::vector<i16> codes;
  for (i32 point = 0; point < i32{kPoints}; ++point) {
    // The first code is -2 * 0x1000 + 6 = -8186 and the last is 0x1000 + 3 = 4099. Adding the u32
    // channel makes the sum unsigned, and the cast to i16 brings the negative value back from its
    // low 16 bits.
    for (const u32 channel : kChannels) codes.push_back(static_cast<i16>((point - 2) * 0x1000 + channel));
  }
  return codes;
}

/// True when the task can now be written to.
bool commit(tPluggedModule& module, tTask& task, tStatus2& status) {
  // A simulated module stops at kConnected and answers false, so callers skip their writes without
  // an error in the status.
  if (status.isNotFatal()) task.goTo(module.simulated ? kConnected : kCommitted, status);
  if (status.isFatal() || module.simulated) return false;
  // Switching the relays goes through the DACs' registers too.
  module.board.get<model::tAnalogOutput>().takeCodes();
  return true;
}

/// Answers what the DACs have received, which must be the ramp, and takes the task down.
tSamples finish(tPluggedModule& module, tTask& task, tStatus2& status) {
  tSamples samples{kChannels};
  if (status.isNotFatal() && !module.simulated) {
    const std::vector<model::tDACCode> received = module.board.get<model::tAnalogOutput>().takeCodes();
    std::vector<model::tDACCode> expected;
    // The size before the push gives the channel: codes 0, 1, 2 and 3 belong to channels 6, 0, 3
    // and 6 again.
    for (const i16 code : ramp()) expected.push_back({kChannels[expected.size() % kChannels.size()], code});
    // Compares count, order, channel and code at once, so a missing or an extra update is a fault
    // too.
    if (received != expected) setTStatus2(status, kFirmwareFault);

    for (size_t index = 0; index < received.size(); ++index) {
      if (index % kChannels.size() == 0) samples.points.emplace_back();
      // Widening to i32 first keeps the sign: -8186 is reported as 0xFFFFE006.
      samples.points.back().push_back(static_cast<u32>(i32{received[index].code}));
    }
  }
  task.goTo(kInitialized, status);
  return samples;
}

tSamples writeOnDemand(tPluggedModule& module, tStatus2& status) {
  tTask task;
  addOutput(task, dacSettings(module, kChannels), status);
  iPrimitiveSupervisor* const transfer = addOutput(task, onDemandOutput(), status);
  // The task must be started before this write, and all four points go in one call.
  if (commit(module, task, status) && startTask(module, task, status)) writeSamples(transfer, kPoints, ramp(), status);
  return finish(module, task, status);
}

tSamples writeThroughFIFO(tPluggedModule& module, tStatus2& status) {
  tTask task;
  addOutput(task, dacSettings(module, kChannels), status);
  iPrimitiveSupervisor* const transfer = addOutput(task, bufferedOutput(kChannels), status);
  addOutput(task, bufferedTiming(module, kChannels, kPoints), status);
  if (commit(module, task, status)) {
    // Here the points are written ahead of the start, so the clocked output finds them waiting.
    writeSamples(transfer, kPoints, ramp(), status);
    startTask(module, task, status);
    // Lets 5 ms of hosted time pass for 4 points, one more than the count, before finish collects
    // the codes.
    hosted::advance(std::chrono::milliseconds(kPoints + 1));
  }
  return finish(module, task, status);
}

tSamples writeSinglePoints(tPluggedModule& module, tStatus2& status) {
  tTask task;
  addOutput(task, dacSettings(module, kChannels), status);
  iPrimitiveSupervisor* const transfer = addOutput(task, singlePointOutput(module, kChannels), status);
  addOutput(task, singlePointTiming(module, kChannels), status);
  if (commit(module, task, status) && startTask(module, task, status)) {
    const std::vector<i16> codes = ramp();
    for (u32 point = 0; point < kPoints; ++point) {
      // The span runs from this point's first code to the end of the ramp, and the count of 1
      // limits the write to one point. Point 2 starts at code 2 * 3 = 6.
      writeSamples(transfer, 1, std::span(codes).subspan(point * kChannels.size()), status);
      // Waiting for the clock after each write keeps the loop in step with the updates, so a point
      // is not written on top of the one before it.
      controlWord(transfer, kControlWaitForNextClockWithin, {kClockTimeoutMs}, status);
    }
  }
  return finish(module, task, status);
}

/// Single points that the engine says came too late, or after an update that found nothing new. Answers the code of
/// each write, which must be the engine's complaint.
tSamples writeLateAndStarved(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {kChannels.front()};
  tTask task;
  addOutput(task, dacSettings(module, channels), status);
  iPrimitiveSupervisor* const transfer = addOutput(task, singlePointOutput(module, channels), status);
  addOutput(task, singlePointTiming(module, channels), status);
  tSamples samples{channels};
  if (commit(module, task, status) && startTask(module, task, status)) {
    auto& engine = module.board.get<model::tAnalogOutput>();
    // Pairs what the model is told to push with the status code that the write must then answer.
    const struct {
      u32 pushed;
      i32 code;
    } kCases[] = {{model::tAnalogOutput::kWriteLate, kWriteLate},
                  {model::tAnalogOutput::kWriteMissedUpdate, kWriteMissedUpdate}};
    const std::vector<i16> codes = ramp();
    for (const auto& [pushed, code] : kCases) {
      engine.pushedErrors = pushed;
      // The next update pushes the complaint.
      hosted::advance(std::chrono::milliseconds(1));
      // Each write has a status of its own, because the expected error would otherwise end up in
      // the task's status and spoil the next case and the result.
      tStatus2 write;
      writeSamples(transfer, 1, codes, write);
      // An unexpected fatal code is passed on as it is. A write that succeeds, or only warns with
      // another code, becomes kFirmwareFault.
      if (write.getCode() != code) setTStatus2(status, write.isFatal() ? write.getCode() : kFirmwareFault);
      samples.points.push_back({static_cast<u32>(write.getCode())});
    }
    // The codes of these writes are dropped uncompared; finish is not used here, as it would
    // demand the full ramp.
    engine.takeCodes();
  }
  task.goTo(kInitialized, status);
  return samples;
}

const tFamilyRegistration kIlvar({
    .driverClass = "tIlvarDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildIlvar(board); },
    .tasks = {{"on demand", writeOnDemand},
              {"buffered", writeThroughFIFO},
              {"single point", writeSinglePoints},
              {"late, starved", writeLateAndStarved}},
});

}  // namespace
}  // namespace host
