#include "primitives/streams/internal_stream.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "frame/rollback.h"
#include "primitives/channels/settings_copy.h"
#include "registers/register_map.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tInternalStreamPrimitive";

// The command register, all of whose bits are strobes.
constexpr u32 kStart = 1 << 0;
constexpr u32 kStop = 1 << 1;
constexpr u32 kEnableOverflow = 1 << 16;
constexpr u32 kDisableOverflow = 1 << 17;
constexpr u32 kAcknowledgeOverflow = 1 << 18;
constexpr u32 kEnableData = 1 << 20;
constexpr u32 kDisableData = 1 << 21;
constexpr u32 kAcknowledgeData = 1 << 22;

// The status word.
constexpr u32 kOverflowSource = 1 << 0;
constexpr u32 kDataSource = 1 << 1;

constexpr tBits kBusy(0, 0);
constexpr tBits kFlush(0, 0);
constexpr u32 kSourceShift = 8;

constexpr tPoll kArmPoll = {.limit = 1_s, .onTimeout = kFIFOTimeout};

}  // namespace

void tInternalStreamPrimitive::setSettings(const tInternalStreamData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  settings_.pllReference = settings.pllReference;
  settings_.configuration = settings.configuration;
  copySettingsList(settings_.channels, settings.channels, status, {kSource, __LINE__});
}

void tInternalStreamPrimitive::commit(tStatus2& status) {
  if (status.isFatal()) return;
  prepareModule(status);
  if (adapter_.state.readBits(kBusy, status)) setTStatus2(status, kBadState, {kSource, __LINE__});

  adapter_.streamParameter.writeRegister(settings_.configuration, status);
  writeCommand(kAcknowledgeData | kAcknowledgeOverflow, status);
  writeCommand((settings_.configuration != 0 ? kEnableData : 0) | kEnableOverflow, status);

  const tSequence<tInternalStreamChannel>& sources = settings_.channels;
  reportFailure(sources, status, {kSource, __LINE__});
  if (sources.size() > 1u << listBits_) setTStatus2(status, kBadState, {kSource, __LINE__});
  adapter_.listLength.writeBits(tBits(listBits_ - 1, 0), static_cast<u32>(sources.size() - 1), status);
  if (status.isNotFatal()) programSources(sources, status);

  pllUse_.acquire(static_cast<u32>(settings_.pllReference), kDefaultPLLSetting, status);
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { uncommit(step); });
}

void tInternalStreamPrimitive::start(tStatus2& status) { writeCommand(kStart, status); }

void tInternalStreamPrimitive::stop(tStatus2& status) { writeCommand(kStop, status); }

void tInternalStreamPrimitive::uncommit(tStatus2& status) {
  pllUse_.release(status);
  writeCommand(kDisableOverflow, status);
  writeCommand(kDisableData, status);
}

void tInternalStreamPrimitive::waitForFifoArm(tStatus2& status) {
  adapter_.fifoCommand.writeBits(kFlush, 1, status);
  postWrites(status);
  pollUntil(kArmPoll, status, [&] { return !adapter_.fifoState.readBits(kFlush, status); });
}

void tInternalStreamPrimitive::attach(iHardwareEventObserver* observer, tStatus2& status) {
  if (status.isNotFatal()) observer_ = observer;
}

void tInternalStreamPrimitive::pllFault(tStatus2& faults) {
  if (iHardwareEventObserver* const observer = observer_) observer->onError(faults.getCode());
}

u32 tInternalStreamPrimitive::handleInterrupt(const u16* statusWord, tStatus2& status) {
  if (status.isFatal()) return 0;
  iHardwareEventObserver* const observer = observer_;
  u32 acknowledge = 0;
  if (*statusWord & kOverflowSource) {
    if (observer != nullptr) observer->onError(kSamplesOverwritten);
    acknowledge |= kAcknowledgeOverflow;
  }
  if (*statusWord & kDataSource) {
    if (observer != nullptr) observer->onDataReady();
    acknowledge |= kAcknowledgeData;
  }
  if (acknowledge == 0) return 0;
  writeCommand(acknowledge, status);
  return 1;
}

void tInternalStreamPrimitive::writeListEntry(u32 position, u32 source, tStatus2& status) {
  adapter_.listEntry.setBits(tBits(listBits_ - 1, 0), position, status);
  adapter_.listEntry.writeBits(tBits(kSourceShift + listBits_ - 1, kSourceShift), source, status);
}

void tInternalStreamPrimitive::postWrites(tStatus2& status) { adapter_.map.readStatusRegister(status); }

// The interrupt path gives commands too, so the cache is used under the window's lock.
void tInternalStreamPrimitive::writeCommand(u32 bits, tStatus2& status) {
  const tBusLock lock(adapter_.map.getBus(), status);
  adapter_.command.writeRegister(bits, status);
}

}  // namespace nQelPellam100
