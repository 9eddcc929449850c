/*
 * Runs the FIFO of one timing engine on a resampling module, for input or output tasks. The stored
 * timing mode decides how commit configures the block and which listener hears of the engine's own
 * errors. Errors come from two places, the engine's status word and events shared by the module,
 * and the graver ones set a latch that makes arm fail until a commit succeeds. The latch is atomic
 * because the interrupt path sets it while the task's calls read and clear it.
 */
#include "primitives/fifo/resampling_fifo_adapter.h"

#include <limits>

#include "frame/caps/device_caps.h"
#include "frame/device_codes.h"
#include "regmaps/modules/resampling/shared_resources.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"

namespace nQelPellam100 {
namespace {

using tAdapter = tResamplingVibrex_FIFOAdapterPrimitive;

constexpr char kSource[] = "tResamplingVibrex_FIFOAdapterPrimitive";

// Sources of the engine's status word.
constexpr u32 kGraveError = 1 << 10;
constexpr u32 kErrors = 1 << 9 | kGraveError;
// kErrors is 0x0600, so this is 0x06000600: the acknowledge bits sit 16 places above the bits they
// belong to.
constexpr u32 kErrorsAndAcknowledges = kErrors << 16 | kErrors;

constexpr u32 kEnableSharedErrors = 1 << 0;

}  // namespace

tAdapter::tResamplingVibrex_FIFOAdapterPrimitive(tSingleFifoAdapterRegMap& registers,
                                                 tResampTEsTaskManagerRegMap& taskManager,
                                                 tResampTEsSharedResourcesRegMap& shared, iRegisterBus& dataPort,
                                                 u32 engineIndex, u32 sharedErrorInterrupt, const tDeviceCaps& caps)
    : tSingleFIFOAdapter(registers, dataPort, {{kSource, 73}, {kSource, 78}}),
      taskManager_(taskManager),
      shared_(shared),
      caps_(caps),
      engineIndex_(engineIndex),
      sharedErrorInterrupt_(sharedErrorInterrupt) {}

void tAdapter::setTimingSettings(const tVibrexTimingPart& timing, tStatus2& status) {
  storeTiming(timing, status);
  // Output passes at once; whatever else is stored must then be input.
  if (timing.mode != kOutputTimingMode) requireInputMode(kBadSelector, {kSource, 172}, status);
}

void tAdapter::attachSettings(const tFifoAdapterSettings*, tStatus2& status) {
  setTStatus2(status, kNotSupported, {kSource, 179});
}

// ---- The task's steps

void tAdapter::commit(tStatus2& status) {
  if (timing().mode == kOutputTimingMode) {
    configureOutput(status);
  } else if (requireInputMode(kBadSelector, {kSource, 240}, status)) {
    configureInput(status);
  }
  // Also sends the configuration bits that the configure step above has only set.
  loadTable(status);
  loadSecondTable(status);
  flushFifo(status);
  // A commit that failed in any step above keeps the latch. It is cleared before the interrupts go
  // on, so that an error arriving right afterwards is not wiped out.
  if (status.isNotFatal()) errorLatched_ = false;
  enableErrorInterrupts(status);
}

void tAdapter::configureOutput(tStatus2& status) {
  const tFifoBlockSettings& blocks = timing().blocks;
  auto& configuration = registers().configuration;
  configuration.setBit15(blocks.blockCountEnable != 0, status);
  if (blocks.blockCountEnable != 0) {
    if (blocks.blockCount > std::numeric_limits<u32>::max()) setTStatus2(status, kValueOutOfRange, {kSource, __LINE__});
    // The field holds the count less one, so 8 blocks are set as 7.
    configuration.setBits31To16(static_cast<u32>(blocks.blockCount - 1), status);
  }
  // Bit 5 carries the flag of an input task, so an output task clears it.
  configuration.setBit5(0, status);
}

void tAdapter::configureInput(tStatus2& status) {
  const bool counted = timing().fifo.count != 0;
  const bool selected = timing().fifo.selector != 0;
  registers().configuration.setBit6(counted, status);

  if (counted && selected) setTStatus2(status, kBadState, {kSource, 205});
  // A group of zero channels would wrap around in the subtraction below, so it is reported first.
  if (selected && caps_.firstGroupChannelCount == 0) setTStatus2(status, kBadSelector, {kSource, 211});
  const u32 channelCount = selected ? caps_.firstGroupChannelCount : caps_.channelCount;
  // Three bits hold the count less one: 8 channels are written as 7.
  registers().reg024.writeBits2To0(channelCount - 1, status);
  registers().configuration.setBit5(timing().flag != 0, status);
}

void tAdapter::loadSecondTable(tStatus2& status) {
  const tSequence<u32>& second = timing().secondChannels;
  reportFailure(second, status, {kSource, __LINE__});
  if (second.empty()) {
    registers().secondList.writeEnable(0, status);
    return;
  }
  // The enable bit goes out with the last position; a second list of 2 entries writes position 1.
  registers().secondList.setEnable(1, status).writeLastPosition(static_cast<u32>(second.size() - 1), status);

  // The second list gives only the length; the entries are those of the first.
  const tSequence<u32>& entries = timing().firstChannels;
  // Runs over the first list's length: with 4 first and 2 second channels, 4 entries are written
  // although the last position is 1.
  for (u32 position = 0; position < entries.size(); ++position) {
    registers().secondListEntry.setChannel(entries[position], status).writePosition(position, status, true);
  }
}

void tAdapter::arm(tStatus2& status) {
  // The failed status also keeps the next call from enabling the interrupts.
  if (errorLatched_) setTStatus2(status, kArmAfterModuleError, {kSource, 293});
  enableErrorInterrupts(status);
}

// ---- Errors

void tAdapter::writeErrorEnable(tStatus2& status) {
  taskManager_.writeReg0x2C(kErrorsAndAcknowledges, status);
  // Old shared errors within the task's mask are acknowledged before the shared interrupt is
  // enabled.
  shared_.eventAcknowledge.writeDirect(timing().sharedErrorMask, status);
  shared_.eventCommand.writeDirect(kEnableSharedErrors, status);
  shared_.readStatusRegister(status);
}

void tAdapter::disableErrorInterrupts(tStatus2& status) {
  // Turns off this engine's own sources only; the shared event registers are not touched.
  taskManager_.writeReg0x30(kErrorsAndAcknowledges, status);
  taskManager_.readStatusRegister(status);
}

u32 tAdapter::handleInterrupt(const u16* statusWords, tStatus2& status) {
  const bool shared = handleSharedErrors(statusWords[0], status);
  // Word 0 is module-wide and the engines' words follow, so engine 2 reads word 3. Both handlers
  // run before their results are joined, so a shared error does not hide one of the engine.
  const bool own = handleEngineErrors(statusWords[engineIndex_ + 1], status);
  return shared || own;
}

bool tAdapter::handleEngineErrors(u16 word, tStatus2& status) {
  if (status.isFatal() || (word & kErrors) == 0) return false;
  if (timing().mode == kInputTimingMode) listener().notify();
  if (timing().mode == kOutputTimingMode) secondListener().notify();
  strobeFlush(status);
  // The engine's interrupts now stay off until the next commit or arm enables them.
  disableErrorInterrupts(status);
  // 0x0400 sets the latch; 0x0200 alone does not, and the task may be armed again without a
  // commit.
  if (word & kGraveError) errorLatched_ = true;
  return true;
}

bool tAdapter::handleSharedErrors(u16 word, tStatus2& status) {
  if (status.isFatal() || (word & sharedErrorInterrupt_) == 0) return false;
  // Only events in the task's mask count: events 0x6 under mask 0x3 leave 0x2, which alone is
  // acknowledged below.
  const auto errors = static_cast<u32>(shared_.events.readRegister(status) & timing().sharedErrorMask);
  if (errors == 0) return false;
  listener().notify();
  secondListener().notify();
  strobeFlush(status);
  shared_.eventAcknowledge.writeDirect(errors, status);
  shared_.readStatusRegister(status);
  errorLatched_ = true;
  return true;
}

}  // namespace nQelPellam100
