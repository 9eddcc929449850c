/*
 * Builds, runs and checks tasks in steps that share one status, so that a fatal one makes later
 * steps skip their work. Supervisors are added first, from settings turned into bytes. Then the
 * task is started, its transfer supervisor is read into points, and these are compared with the
 * model's values. A thread-local pointer lets a caller collect the requests made on the way.
 */
#include "host/task_steps.h"

#include "model/core/sample.h"
#include "platform/hosted/broker/byte_writer.h"

namespace host {
namespace {

constexpr char kNamespace[] = "nQelVarnel100::";
constexpr u32 kReadTimeoutMs = 1000;
constexpr u32 kPoints = 4;

// Null except while recordRequests runs. Being per thread, it picks up only requests made on that
// same thread.
thread_local std::vector<tSupervisorRequest>* record = nullptr;

}  // namespace

iPrimitiveSupervisor* addSupervisor(tTask& task, const std::string& supervisorClass, const std::string& settingsClass,
                                    const iPrimitiveSettings& settings, tStatus2& status) {
  hosted::tByteWriter writer;
  settings.writeExternal(writer, status.word());
  if (status.isFatal()) return nullptr;
  const tSupervisorRequest request{kNamespace + supervisorClass, kNamespace + settingsClass, writer.bytes()};
  // Recorded before the task sees it, so a request that the task refuses is still in the list.
  if (record != nullptr) record->push_back(request);
  return task.add(request.supervisorClass, request.settingsClass, request.settings, status);
}

std::vector<tSupervisorRequest> recordRequests(const std::function<void()>& run) {
  std::vector<tSupervisorRequest> requests;
  record = &requests;
  run();
  record = nullptr;
  return requests;
}

std::string channelSupervisorClass(const std::string& primitiveClass, const std::string& settingsClass) {
  return "tChannelInterfaceSupervisor<nQelPellam100::" + primitiveClass + "," + kNamespace + settingsClass + ">";
}

bool startTask(const tPluggedModule& module, tTask& task, tStatus2& status) {
  using enum hosted::tTaskState;
  if (status.isNotFatal()) task.goTo(module.simulated ? kConnected : kStarted, status);
  // False is no error by itself: a simulated module gives it with a good status too.
  return status.isNotFatal() && !module.simulated;
}

u32 controlWord(iPrimitiveSupervisor* supervisor, u32 code, std::vector<u32> in, tStatus2& status) {
  u32 answer = 0;
  tDelegatingControlParameterBlock inBlock(in.data(), static_cast<u32>(in.size() * sizeof(u32)));
  tDelegatingControlParameterBlock outBlock(&answer, sizeof(answer));
  if (status.isNotFatal()) supervisor->control(code, &inBlock, &outBlock, status);
  return answer;
}

tSamples readPoints(iPrimitiveSupervisor* transfer, std::vector<u32> channels, u32 count, tStatus2& status) {
  // The channels are moved away here, so the width below must come from samples.
  tSamples samples{std::move(channels)};
  auto* supervisor = hosted::checkedCast<iInputStreamPrimitiveSupervisor>(transfer, status);
  if (status.isFatal()) return samples;
  const size_t width = samples.channels.size();
  std::vector<u32> values(count * width);
  const u32 got = supervisor->getStreamPrimitive()->read(count, kReadTimeoutMs, values.data(),
                                                         values.size() * sizeof(u32), nullptr, status);
  // A short read is reported, but the points that did arrive are still returned.
  if (got != count) setTStatus2(status, kBadCount);
  for (u32 point = 0; point < got; ++point) {
    // Values lie point by point: with two channels, point 1 takes values 2 and 3.
    samples.points.emplace_back(values.begin() + point * width, values.begin() + (point + 1) * width);
  }
  return samples;
}

void checkAgainstModel(const tSamples& samples, tStatus2& status, u32 firstPoint, u32 pointStep) {
  for (u32 point = 0; point < samples.points.size(); ++point) {
    for (size_t column = 0; column < samples.channels.size(); ++column) {
      // With firstPoint 10 and pointStep 3, row 2 is compared with sample 16.
      const u32 expected = model::sampleValue(samples.channels[column], firstPoint + point * pointStep);
      if (samples.points[point][column] != expected) setTStatus2(status, kFirmwareFault);
    }
  }
}

tSamples acquire(tPluggedModule& module, tTask& task, iPrimitiveSupervisor* transfer, std::vector<u32> channels,
                 tStatus2& status, u32 pointStep) {
  tSamples samples;
  if (startTask(module, task, status)) samples = readPoints(transfer, std::move(channels), kPoints, status);
  // Without a started task there are no points, and this check changes nothing.
  checkAgainstModel(samples, status, 0, pointStep);
  task.goTo(hosted::tTaskState::kInitialized, status);
  return samples;
}

}  // namespace host
