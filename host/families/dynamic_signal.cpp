/*
 * Runs input, output, tone and stream tasks on three driver classes and checks them against the
 * modelled board. Each task function assembles supervisors on a local task, starts it, and takes
 * it back to kInitialized. The timed input leaves reading to acquire, while outputs and the raw
 * stream go through runWhile, which looks at the hardware's state before and after. Streams are
 * read straight from the model by collect, so their values do not pass through a transfer
 * supervisor.
 */
#include "model/recipes/dynamic_signal.h"

#include "host/dynamic_signal_task.h"
#include "model/modules/resampling/pure_tone.h"
#include "model/modules/resampling/raw_stream.h"
#include "model/modules/resampling/table_fifo.h"
#include "model/modules/resampling/task_manager.h"
#include "platform/hosted/kernel/clock.h"

// The streams of these tasks, other than the timed input's, are the resource library's. So the host looks at the model.
namespace host {
namespace {

constexpr u32 kPoints = 4;

/// Starts the task and takes it down again; kFirmwareFault unless the hardware runs just in between.
void runWhile(tPluggedModule& module, tTask& task, tStatus2& status, auto isRunning, auto observe) {
  // After a failed start neither check nor `observe` runs, but the task is still taken down, so a
  // half-started task does not stay behind.
  const bool started = startTask(module, task, status);
  if (started && !isRunning()) setTStatus2(status, kFirmwareFault);
  if (started) observe();
  task.goTo(hosted::tTaskState::kInitialized, status);
  // Asked again after the task is down: hardware that still runs then is as much a fault as
  // hardware that did not start.
  if (started && isRunning()) setTStatus2(status, kFirmwareFault);
}

/// The first points of a FIFO, which `take(index)` gives value by value once `isFilled(count)`.
tSamples collect(const std::vector<u32>& channels, tStatus2& status, auto isFilled, auto take) {
  tSamples samples{channels};
  // Time advances until all points are there, which is 4 * 2 = 8 values for two channels. If they
  // don't arrive the status takes kBadCount, and the loop below runs only while the status is not
  // fatal.
  if (!hosted::advanceUntil([&] { return isFilled(kPoints * channels.size()); })) setTStatus2(status, kBadCount);
  for (u32 point = 0; point < kPoints && status.isNotFatal(); ++point) {
    // Values are interleaved by channel: with two channels, point 2 of the second one has index 2
    // * 2 + 1 = 5. Indices are asked for once each and in ascending order, which a `take` that
    // pops relies on.
    std::vector<u32>& values = samples.points.emplace_back();
    while (values.size() < channels.size()) values.push_back(take(point * channels.size() + values.size()));
  }
  checkAgainstModel(samples, status);
  return samples;
}

tSamples runTimedInput(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> inputs = {0, 1};
  tTask task;
  iPrimitiveSupervisor* const transfer = addResamplingTransfer(task, inputs.size(), status);
  addResamplingTiming(module, task, resamplingTiming(inputs), status);
  // The same two inputs size the transfer, set the timing, configure the channels and label the
  // samples, so they must stay one list.
  addSupervisor(task, inputChannels8676(module, inputs), status);
  return acquire(module, task, transfer, inputs, status);
}

/// The second output on the second output engine, which is the module's `kEngine`.
template <auto kChannelSettings, u32 kEngine>
tSamples runOutput(tPluggedModule& module, tStatus2& status) {
  // The channel settings come from the function given as template argument, for output 1. An
  // output brings no values back, so the result is empty and only the status tells how it went.
  tTask task;
  addOutputTiming(module, task, 1, status, 1);
  addSupervisor(task, kChannelSettings(module, 1), status);
  const auto isRunning = [&] {
    return module.board.get<model::tTaskManager>(kEngine).state == model::tTaskManager::kCounting;
  };
  runWhile(module, task, status, isRunning, [] {});
  return {};
}

tSamples runPureTone(tPluggedModule& module, tStatus2& status) {
  // The repeated 7 makes the comparison below sensitive to the number of entries as well as to
  // their order.
  const std::vector<u32> sequence = {7, 7, 9};
  tPureToneRecord tone;
  tone.phaseIncrements.append(0x123456789);
  tone.loadSequence.assign(sequence);
  tPXIe_8676AOChannelConfigSettings settings = outputChannel8676(module, 0);
  settings.data.pureTones.append(std::move(tone));

  tTask task;
  addSupervisor(task, settings, status);
  const auto isRunning = [&] { return module.board.get<model::tPureToneTaskManager>(0).playingChannels() != 0; };
  runWhile(module, task, status, isRunning, [&] {
    // The generator's sequence is compared while the tone plays, before runWhile takes the task
    // down.
    if (module.board.get<model::tPureToneGenerator>(0).sequence != sequence) setTStatus2(status, kFirmwareFault);
  });
  return {};
}

tSamples runInternalStream(tPluggedModule& module, tStatus2& status) {
  tTask task;
  // The two kinds, 1 and 4, are also the channel labels given to collect below, in the same order.
  addSupervisor(task, internalStream8676(module, {{.kind = 1, .synchronize = 1}, {.kind = 4, .routing = 4}}), status);
  tSamples samples;
  const auto stream = [&]() -> model::tRawStream& { return module.board.get<model::tRawStream>(); };
  const auto isFilled = [&](size_t count) { return stream().values.size() >= count; };
  const auto take = [&](size_t index) { return stream().values[index]; };
  const auto isRunning = [&] { return stream().isRunning(); };
  // `samples` is filled from inside the callback, so it stays empty when the task does not start.
  runWhile(module, task, status, isRunning, [&] { samples = collect({1, 4}, status, isFilled, take); });
  return samples;
}

tSamples runCalibrationInput(tPluggedModule& module, tStatus2& status) {
  tTask task;
  addSupervisor(task, calInputFalun(module), status);
  tSamples samples;
  if (startTask(module, task, status)) {
    model::tTableFifo& fifo = module.board.get<model::tTableFifo>(1);
    const auto isFilled = [&](size_t count) { return fifo.size() >= count; };
    // Reading this FIFO consumes it: the index is ignored and each call pops the next value,
    // unlike the raw stream, which is read by position. The dereference needs a value to be there,
    // which is why collect waits for the count first.
    samples = collect({0}, status, isFilled, [&](size_t) { return *fifo.pop(); });
  }
  task.goTo(hosted::tTaskState::kInitialized, status);
  return samples;
}

// The product ID goes along because two registrations below, for different driver classes, share
// this builder.
void build8676(model::tBoard& board, const tDeviceCaps& caps) { model::build8676(board, caps.productID()); }

const tFamilyRegistration kFalun({
    .driverClass = "tFalunDriver",
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::buildFalun(board); },
    .tasks = {{"output", runOutput<outputChannelFalun, 1>}, {"cal. input", runCalibrationInput}},
});

// Output 1 is watched on task manager 3 here and on task manager 1 for tFalunDriver; the wrong
// index would look at another engine's state.
const tFamilyRegistration k8676({
    .driverClass = "tPXIe_8676Driver",
    .buildBoard = build8676,
    .tasks = {{"timed input", runTimedInput},
              {"output", runOutput<outputChannel8676, 3>},
              {"pure tone", runPureTone},
              {"raw stream", runInternalStream}},
});

const tFamilyRegistration kNextGen({
    .driverClass = "tPXIe_NextGenVibrexDriver",
    .buildBoard = build8676,
    .tasks = {{"timed input", runTimedInput}},
    .withoutSelfTest = {0x3A6D, 0x3A74, 0x3A77},
});

}  // namespace
}  // namespace host
