#include "primitives/channels/lumbra/fault_detection.h"

#include "frame/device_codes.h"
#include "frame/rollback.h"
#include "primitives/streams/lumbra_board_wait.h"

namespace nQelPellam100 {
namespace {

using tDetection = tLumbraFaultDetectionPrimitive;

constexpr char kSource[] = "tLumbraFaultDetectionPrimitive";

constexpr u32 kChannelCount = 4;
// In each channel's byte.
constexpr u32 kCommandA = 1 << 3;
constexpr u32 kCommandB = 1 << 4;

constexpr tPoll kSelfTestPoll = {.limit = 1_s, .onTimeout = kHardwareTimeout};

struct tWindow {
  u16 minimum;
  u16 maximum;

  constexpr bool holds(u32 value) const { return minimum <= value && value <= maximum; }
};

/// For each result register: its lower half, then its upper half.
constexpr tWindow kResultWindows[][2] = {
    {{0xC373, 0xD634}, {0x1E13, 0x3595}}, {{0xB1BF, 0xBD68}, {0x54C1, 0x6226}}, {{0x9E85, 0xA9B9}, {0xAE9B, 0xBB2A}},
    {{0xA4B1, 0xB06F}, {0xA4B1, 0xB06F}}, {{0xAD33, 0xBCAD}, {0x0000, 0x041C}}, {{0xD07C, 0xE4C1}, {0xCA08, 0xEE4B}},
    {{0xA4C7, 0xB4DD}, {0x750A, 0x80AC}}, {{0x4E79, 0x53D3}, {0x4225, 0x4598}},
};

}  // namespace

void tDetection::runSelfTest(tStatus2& status) {
  checkSupported(status);
  const tLockGuard guard(boardLock_, status);
  if (!guard) return;

  board_.control.writeField8(1, status);
  // The limit is also that of the whole test.
  tHardwarePollingTimer deadline(status, kSelfTestPoll.onTimeout, kSelfTestPoll.limit);
  pollUntil(kSelfTestPoll, status, [&] { return !board_.state.readMeasuring(status); });
  checkResults(status);
  deadline.checkTimeout();
}

void tDetection::checkResults(tStatus2& status) {
  for (u32 i = 0; i < std::size(kResultWindows) && status.isNotFatal(); ++i) {
    auto& result = board_.results.at(i, status);
    result.refresh(status);
    const auto& [lower, upper] = kResultWindows[i];
    if (!lower.holds(result.getFirst()) || !upper.holds(result.getSecond())) {
      setTStatus2(status, kSelfTestOutOfRange, {kSource, __LINE__});
    }
  }
}

void tDetection::checkSupported(tStatus2& status) {
  const tLockGuard guard(boardLock_, status);
  if (guard && board_.state.readStreaming(status)) setTStatus2(status, kBadState, {kSource, 128});
}

void tDetection::enable(tStatus2& status) {
  const tLockGuard guard(boardLock_, status);
  if (!guard || useCount_++ != 0) return;
  switchCircuit(true, status);
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { disable(step); });
}

void tDetection::disable(tStatus2& status) {
  const tLockGuard guard(boardLock_, status);
  // An uncommit reaches here without a commit before it; the count must not wrap.
  if (!guard || useCount_ == 0) return;
  if (--useCount_ == 0) switchCircuit(false, status);
}

void tDetection::switchCircuit(bool on, tStatus2& status) {
  board_.control.writeField5(on, status);
  waitWhileBoardBusy(board_, status);
}

void tDetection::writeChannelCommandA(u8 channelMask, tStatus2& status) {
  writeCommand(kCommandA, channelMask, status);
}
void tDetection::writeChannelCommandB(u8 channelMask, tStatus2& status) {
  writeCommand(kCommandB, channelMask, status);
}

void tDetection::writeCommand(u32 command, u8 channelMask, tStatus2& status) {
  const tLockGuard guard(boardLock_, status);
  if (!guard) return;
  u32 commands = 0;
  for (u32 channel = 0; channel < kChannelCount; ++channel) {
    if (channelMask & 1u << channel) commands |= command << 8 * channel;
  }
  board_.faultCommand.writeRegister(commands, status);
  board_.readStatusRegister(status);
}

u32 tDetection::readFaultStatus(tStatus2& status) {
  const tLockGuard guard(boardLock_, status);
  return guard ? static_cast<u32>(board_.faultState.readRegister(status)) : 0;
}

}  // namespace nQelPellam100
