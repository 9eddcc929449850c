/*
 * Sends the timing part's first channels to the peer supervisor and applies what comes back to the
 * reserved engine. The answer overwrites the channels in a copy of the settings, and that copy
 * reaches the primitive only if there is one and nothing has failed.
 */
#include "supervisors/timing/kelvor_engine_supervisor.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tKelvorVibrexTimingEngineSupervisor";

}  // namespace

tKelvorVibrexTimingEngineSupervisor::tKelvorVibrexTimingEngineSupervisor() : tImplements(kSource, kPeerOptional) {}

// The stored settings keep the channels, for the next connection.
void tKelvorVibrexTimingEngineSupervisor::exchangeChannelData(tStatus2& status) {
  if (peer() == nullptr) {
    setTStatus2(status, kBadState, {kSource, 269});
    return;
  }
  tVibrexTimingEngineData data = settings().data;
  reportFailure(data, status, {kSource, __LINE__});
  askPeer(data.timingPart, status);
  if (status.isNotFatal() && primitive() != nullptr) primitive()->setTimingSettings(data, status);
}

void tKelvorVibrexTimingEngineSupervisor::askPeer(tVibrexTimingPart& timing, tStatus2& status) {
  const auto count = static_cast<u32>(timing.firstChannels.size());
  // For 3 channels the question holds 4 words, the count and the channels; the answer holds 5, the
  // count, 3 lanes and the error mask.
  tFixedSizeControlParameterBlock question((count + 1) * sizeof(u32), status);
  tFixedSizeControlParameterBlock answer((count + 2) * sizeof(u32), status);
  question.writeU32(count, status.word());
  for (const u32 channel : timing.firstChannels) question.writeU32(channel, status.word());
  if (status.isFatal()) return;
  peer()->control(kControlGetChannelPositions, &question, &answer, status);

  // Reading moves through the answer, so the count, the lanes and the mask have to be read in this
  // order.
  if (answer.readU32(status.word()) != count) setTStatus2(status, kBadState, {kSource, 295});
  for (u32& lane : timing.firstChannels) lane = answer.readU32(status.word());
  timing.sharedErrorMask = answer.readU32(status.word());
}

}  // namespace nQelVarnel100
