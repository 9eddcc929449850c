#include "primitives/engines/falun_cal_input_engine.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "primitives/fifo/resampling_fifo_adapter.h"
#include "primitives/translators/channel_translators.h"
#include "regmaps/modules/falun/analog_interface.h"

namespace nQelPellam100 {
namespace {

using tEngine = tFalunCalAITimingEnginePrimitive;

constexpr char kSource[] = "tFalunCalAITimingEnginePrimitive";

constexpr tTranslationRun kModes[] = {{1, 0}, {17, 18, 1}};
constexpr tTranslator translateMode = {kModes, 0, {kSource, __LINE__}};

constexpr tPoll kCommandPoll = {.limit = 1_s, .onTimeout = kHandshakeTimeout};

}  // namespace

void tEngine::setTimingSettings(const tFalunCalAITimingData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  wordA_ = settings.wordA;
  channelConfiguration_ = settings.channelConfiguration;
  mode_ = settings.wordC;
  wordD_ = settings.wordD;
  fifo_.setTimingSettings(settings.timingPart, status);
}

void tEngine::commit(tStatus2& status) {
  analogInterface_.calInputCommand.writeField3(1, status);
  analogInterface_.calInputConfiguration.setField5(wordA_, status).writeField1(1, status);
  applyTimingEngineMode(mode_, status);
  applyChannelConfiguration(channelConfiguration_, status);
  analogInterface_.calInputConfiguration.writeField4(wordD_, status);
  fifo_.commit(status);
}

void tEngine::arm(tStatus2& status) { fifo_.arm(status); }

void tEngine::start(tStatus2& status) { analogInterface_.calInputCommand.writeField4(1, status); }

void tEngine::stop(tStatus2& status) {
  analogInterface_.calInputCommand.writeField5(1, status);
  pollUntil(kCommandPoll, status, [&] { return analogInterface_.calInputState.readActivity(status) == 0; });
}

void tEngine::disarm(tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { fifo_.disarm(step); });
}

void tEngine::uncommit(tStatus2& status) {
  tStatus2 fifoStatus;
  fifo_.uncommit(fifoStatus);
  analogInterface_.calInputCommand.writeField3(0, status);
  analogInterface_.calInputConfiguration.writeField1(0, status);
  applyConfiguration(status);
  mergeStatus(status, fifoStatus);
}

void tEngine::applyChannelConfiguration(i32 configuration, tStatus2& status) {
  const u32 code = translateCalAIChannelConfiguration(configuration, status);
  analogInterface_.setReg0x08Bits3To1(code, status);
  analogInterface_.flushReg0x08(status);
  applyConfiguration(status);
}

void tEngine::applyTimingEngineMode(i32 mode, tStatus2& status) {
  analogInterface_.calInputConfiguration.writeField6(translateMode(mode, status), status);
}

void tEngine::applyConfiguration(tStatus2& status) {
  analogInterface_.setReg0x10Bit0(1, status);
  analogInterface_.flushReg0x10(status);
  pollUntil(kCommandPoll, status, [&] { return !analogInterface_.calInputState.readBusy(status); });
}

}  // namespace nQelPellam100
