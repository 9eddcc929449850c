#include "primitives/channels/resampling/channel_config.h"

#include <algorithm>

#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/channels/resampling/task_manager_protocol.h"
#include "primitives/fifo/flush_wait.h"
#include "regmaps/modules/resampling/channel_errors.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"

namespace nQelPellam100 {
namespace {

using namespace nTaskManager;

constexpr char kSource[] = "tResamplingVibrexChannelConfigPrimitive";

// Interrupt source n reports the completion of bit n of the command register.
constexpr u32 kCommit = 0;
constexpr u32 kReset = 1;
constexpr u32 kStop = 2;
constexpr u32 kUncommit = 3;

constexpr i32 kFirstEventMode = 1;
constexpr i32 kSecondEventMode = 2;
constexpr i32 kAbortMaskEnabled = 1;
constexpr u32 kAllChannels = 0xFFFFFFFF;

}  // namespace

tResamplingVibrexChannelConfigPrimitive::tResamplingVibrexChannelConfigPrimitive(const tChannelConfigParts& parts,
                                                                                 tStatus2& status)
    : parts_(parts),
      resetDone_(parts.simulated),
      stopDone_(parts.simulated),
      commitDone_(parts.simulated),
      uncommitDone_(parts.simulated) {
  for (tCommandCompletion* completion : {&resetDone_, &stopDone_, &commitDone_, &uncommitDone_}) {
    completion->open(status);
  }
  if (!parts_.simulated) pollUntil(kIdlePoll, status, [&] { return !parts_.taskManager.taskState.readBusy(status); });
  for (const u32 source : {kReset, kStop, kCommit, kUncommit}) enableSource(source, status);
}

tResamplingVibrexChannelConfigPrimitive::~tResamplingVibrexChannelConfigPrimitive() {
  runDiscarded([&](tStatus2& step) {
    for (const u32 source : {kUncommit, kCommit, kStop, kReset}) {
      parts_.taskManager.writeReg0x30(sourceBit(source), step);
    }
    parts_.taskManager.readStatusRegister(step);
  });
}

void tResamplingVibrexChannelConfigPrimitive::commit(tStatus2& status) {
  if (status.isFatal()) return;
  writeChannelMasks(head_.channelMask, head_.secondMask, status);
  modules_.commitAll(status);
  eventCount_ = 0;
  issueCommitCommand(status);
  writeChannelErrorMasks(false, status);
  countedSource_ = head_.eventMode == kFirstEventMode    ? kFirstCountedSource
                   : head_.eventMode == kSecondEventMode ? kSecondCountedSource
                                                         : 0;
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { uncommit(step); });
}

void tResamplingVibrexChannelConfigPrimitive::arm(tStatus2& status) {
  if (status.isFatal()) return;
  if (usesAbortMask()) parts_.taskManager.abortMask.writeChannels(0, status);

  if (iSchedulerAction* const listener = countedEventListener_) {
    if (countedSource_ == 0) {
      setTStatus2(status, kBadState, {kSource, 182});
      return;
    }
    enableSource(countedSource_, status);
    parts_.taskManager.readStatusRegister(status);
    listener->start();
  }
  abortPending_ = false;
  modules_.armAll(status);
}

void tResamplingVibrexChannelConfigPrimitive::start(tStatus2& status) { modules_.startAll(status); }

void tResamplingVibrexChannelConfigPrimitive::stop(tStatus2& status) { modules_.stopAll(status); }

void tResamplingVibrexChannelConfigPrimitive::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  runMerged(status, [&](tStatus2& step) { requestStop(step); });
  flushFifoAdapter(status);
  waitForStop(status);
  runMerged(status, [&](tStatus2& step) { modules_.disarmAll(step); });

  iSchedulerAction* const listener = countedEventListener_;
  if (listener == nullptr) return;
  listener->stop();
  if (countedSource_ == 0) {
    setTStatus2(status, kBadState, {kSource, 254});
    return;
  }
  disableSource(countedSource_, status);
  parts_.taskManager.readStatusRegister(status);
}

void tResamplingVibrexChannelConfigPrimitive::uncommit(tStatus2& status) {
  if (status.isNotFatal()) {
    runMerged(status, [&](tStatus2& step) { modules_.uncommitAll(step); });
    runMerged(status, [&](tStatus2& step) { issueUncommitCommand(step); });
  }
  runDiscarded([&](tStatus2& step) { writeChannelMasks(0, 0, step); });
}

void tResamplingVibrexChannelConfigPrimitive::signalEvents(tStatus2& status) {
  if (status.isFatal()) return;
  for (const tCommandCompletion* completion : {&resetDone_, &stopDone_, &commitDone_, &uncommitDone_}) {
    completion->signal();
  }
}

void tResamplingVibrexChannelConfigPrimitive::abort(tStatus2& status) {
  if (status.isFatal()) return;
  abortPending_ = true;
  if (usesAbortMask()) parts_.taskManager.abortMask.writeChannels(head_.abortMask, status);
  requestStop(status);
}

void tResamplingVibrexChannelConfigPrimitive::setCountedEventListener(iSchedulerAction* listener, tStatus2& status) {
  if (status.isNotFatal()) countedEventListener_ = listener;
}

void tResamplingVibrexChannelConfigPrimitive::setListener(iHardwareEventObserver* listener, tStatus2& status) {
  if (status.isNotFatal()) abortListener_ = listener;
}

void tResamplingVibrexChannelConfigPrimitive::clearListener(tStatus2& status) { setListener(nullptr, status); }

void tResamplingVibrexChannelConfigPrimitive::resetTask(tStatus2& status) {
  if (resetDone_.issueAndWait([&] { writeCommand(kReset, status); }, status, {kSource, 480})) halt_.beginRun();
}

bool tResamplingVibrexChannelConfigPrimitive::getChannelErrors(u32 identifier, u32& channels, tStatus2& status) {
  if (status.isFatal()) return false;
  channels = 0;
  bool listed = false;
  for (u32 index = 0; index < parts_.errorIdentifiers.size(); ++index) {
    if (parts_.errorIdentifiers[index] != identifier) continue;
    readAndClearChannelErrors(index, channels, status);
    listed = true;
  }
  return listed;
}

void tResamplingVibrexChannelConfigPrimitive::writeChannelErrorMasks(bool all, tStatus2& status) {
  for (u32 index = 0; index < parts_.errorIdentifiers.size(); ++index) {
    parts_.channelErrors.clear.at(index, status).writeChannels(all ? kAllChannels : head_.channelMask, status);
  }
}

u32 tResamplingVibrexChannelConfigPrimitive::handleInterrupt(const u16* statusWord, tStatus2& status) {
  if (status.isFatal()) return 0;
  const u32 word = *statusWord;
  if (word & sourceBit(kReset)) onResetCommandDone(status);
  if (word & sourceBit(kStop)) onStopCommandDone(status);
  if (word & sourceBit(kCommit)) onCommitCommandDone(status);
  if (word & sourceBit(kUncommit)) onUncommitCommandDone(status);

  iSchedulerAction* const listener = countedEventListener_;
  const u32 counted = countedSource_;
  if (listener != nullptr && counted != 0 && (word & sourceBit(counted))) {
    const u64 count = eventCount_++;
    listener->notify(&count, 0);
    acknowledge(counted, status);
    return 1;
  }
  return (word & (sourceBit(kReset) | sourceBit(kStop) | sourceBit(kCommit) | sourceBit(kUncommit))) != 0;
}

void tResamplingVibrexChannelConfigPrimitive::issueCommitCommand(tStatus2& status) {
  commitDone_.issueAndWait([&] { writeCommand(kCommit, status); }, status, {kSource, 441});
}

void tResamplingVibrexChannelConfigPrimitive::issueUncommitCommand(tStatus2& status) {
  uncommitDone_.issueAndWait([&] { writeCommand(kUncommit, status); }, status, {kSource, 460});
}

void tResamplingVibrexChannelConfigPrimitive::onResetCommandDone(tStatus2& status) {
  acknowledge(kReset, status);
  resetDone_.signal();
}

void tResamplingVibrexChannelConfigPrimitive::onStopCommandDone(tStatus2& status) {
  acknowledge(kStop, status);
  stopDone_.signal();
  iHardwareEventObserver* const listener = abortListener_;
  if (abortPending_ && listener != nullptr) listener->onAbortComplete();
}

void tResamplingVibrexChannelConfigPrimitive::onCommitCommandDone(tStatus2& status) {
  acknowledge(kCommit, status);
  commitDone_.signal();
}

void tResamplingVibrexChannelConfigPrimitive::onUncommitCommandDone(tStatus2& status) {
  acknowledge(kUncommit, status);
  uncommitDone_.signal();
}

void tResamplingVibrexChannelConfigPrimitive::requestStop(tStatus2& status) {
  if (status.isNotFatal() && halt_.claimRequest()) stopDone_.issue([&] { writeCommand(kStop, status); });
}

void tResamplingVibrexChannelConfigPrimitive::flushFifoAdapter(tStatus2& status) {
  parts_.fifoAdapter.control.writeFlushFifo(1, status);
  pollUntil(kFIFOFlushWait, status, [&] { return !parts_.fifoAdapter.state.readFlushing(status); });
}

void tResamplingVibrexChannelConfigPrimitive::readAndClearChannelErrors(u32 index, u32& channels, tStatus2& status) {
  if (index >= parts_.errorIdentifiers.size()) setTStatus2(status, kBadSelector, {kSource, 547});
  if (status.isFatal()) return;
  const u32 flagged = parts_.channelErrors.flags.at(index, status).readChannels(status) & head_.channelMask;
  if (flagged == 0 || status.isFatal()) return;
  parts_.channelErrors.clear.at(index, status).writeChannels(flagged, status);
  channels |= flagged;
}

bool tResamplingVibrexChannelConfigPrimitive::getAliasedChannelErrors(std::span<const u32> aliases, u32 identifier,
                                                                      u32& channels, tStatus2& status) {
  if (status.isFatal()) return false;
  channels = 0;
  const auto alias = std::ranges::find(aliases, identifier);
  if (alias == aliases.end()) return false;
  readAndClearChannelErrors(static_cast<u32>(alias - aliases.begin()), channels, status);
  return true;
}

void tResamplingVibrexChannelConfigPrimitive::enableSource(u32 source, tStatus2& status) {
  parts_.taskManager.writeReg0x2C(acknowledgeBit(source), status);
  parts_.taskManager.writeReg0x2C(sourceBit(source), status);
}

// The acknowledge bit goes to the disable register too, which ignores it; the next enable acknowledges.
void tResamplingVibrexChannelConfigPrimitive::disableSource(u32 source, tStatus2& status) {
  parts_.taskManager.writeReg0x30(sourceBit(source), status);
  parts_.taskManager.writeReg0x30(acknowledgeBit(source), status);
}

void tResamplingVibrexChannelConfigPrimitive::writeCommand(u32 source, tStatus2& status) {
  parts_.taskManager.taskCommand.setBits(tBits(source, source), 1, status);
  parts_.taskManager.flushReg0x0C(status);
  parts_.taskManager.readStatusRegister(status);
}

void tResamplingVibrexChannelConfigPrimitive::writeChannelMasks(u32 first, u32 second, tStatus2& status) {
  parts_.taskManager.channelMask.writeRegister(first, status);
  parts_.taskManager.secondMask.writeRegister(second, status);
  parts_.taskManager.readStatusRegister(status);
}

void tResamplingVibrexChannelConfigPrimitive::acknowledge(u32 source, tStatus2& status) {
  parts_.taskManager.writeReg0x2C(acknowledgeBit(source), status);
  parts_.taskManager.readStatusRegister(status);
}

void tResamplingVibrexChannelConfigPrimitive::waitForStop(tStatus2& status) {
  if (status.isNotFatal() && halt_.isRequested() && halt_.claimWait()) stopDone_.wait(status, {kSource, 647});
}

bool tResamplingVibrexChannelConfigPrimitive::usesAbortMask() const { return head_.abortMaskMode == kAbortMaskEnabled; }

}  // namespace nQelPellam100
