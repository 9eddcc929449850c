#include "primitives/channels/pxie_8535_channel_config.h"

#include <algorithm>

#include "frame/polling.h"
#include "frame/timer.h"
#include "primitives/channels/settings_copy.h"
#include "primitives/fifo/pxie_8535_fifo_adapter.h"
#include "regmaps/modules/pxie8535_by_id/dsp.h"
#include "regmaps/modules/pxie8535_by_id/front_end_control.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tPXIe_8535ChannelConfigPrimitive";

using tConfig = tPXIe_8535ChannelConfigPrimitive;

constexpr tDuration kSettlingTime = 100_ms;

constexpr tPhysicalRange k25Volts{{0, 0, kUnitVolts}, {25, 0, kUnitVolts}};
constexpr tPhysicalRange k5Volts{{0, 0, kUnitVolts}, {5, 0, kUnitVolts}};
constexpr tPhysicalRange k150Millivolts{{-150, -3, kUnitVolts}, {150, -3, kUnitVolts}};

/// The mode flag that clears a channel's select line.
constexpr u32 kAlternateMode = 1;

/// The channel at each position of the select and order-code masks.
constexpr u8 kChannelOrder[tConfig::kChannelCount] = {0, 16, 8,  24, 1, 17, 9,  25, 2, 18, 10, 26, 3, 19, 11, 27,
                                                      4, 20, 12, 28, 5, 21, 13, 29, 6, 22, 14, 30, 7, 23, 15, 31};

// Each of the four groups has two code registers and three byte pairs; the first pair takes kGroupSetting.
constexpr u32 kCodeRegistersPerGroup = 2;
constexpr u32 kBytePairsPerGroup = 3;
constexpr u32 kGroupSetting = 0xFFFF;
constexpr u32 kGroupCheckOrder[] = {2, 3, 0, 1};

/// The groups' settling time is given to the millisecond, so it is measured on the precise timebase.
void settle(tStatus2& status) { tPreciseTimer(kSettlingTime, true, &status.word()).waitUntilExpired(&status.word()); }

u8 channelOf(const tPXIe_8535ChannelEntry& entry) { return static_cast<u8>(entry.channel); }

/// A line's two bits in a mask: the upper one says that the lower one counts, so 0 leaves the line alone.
u64 lineCode(u32 place, bool level) { return u64{level ? 3u : 2u} << 2 * place; }

/// A half of 0 would change nothing, and does not reach the bus.
void writeMask(u64 mask, tRegisterRecord& low, tRegisterRecord& high, tStatus2& status) {
  low.write(static_cast<u32>(mask), status);
  high.write(static_cast<u32>(mask >> 32), status);
}

}  // namespace

struct tConfig::tMasks {
  void add(u8 channel, const tPhysicalRange& range, u32 modeFlag, tStatus2& status) {
    const bool is25Volts = comparePhysicalValues(range, k25Volts, status);
    const bool is5Volts = comparePhysicalValues(range, k5Volts, status);
    const bool is150Millivolts = comparePhysicalValues(range, k150Millivolts, status);
    const auto position = static_cast<u32>(std::ranges::find(kChannelOrder, channel) - kChannelOrder);
    a |= lineCode(channel, is25Volts || is5Volts);
    b |= lineCode(channel, is25Volts || is150Millivolts);
    select |= lineCode(position, modeFlag != kAlternateMode);
    orderCode |= lineCode(position, is150Millivolts);
  }

  u64 a = 0;
  u64 b = 0;
  u64 select = 0;
  u64 orderCode = 0;
};

void tConfig::setChannelSettings(const tPXIe_8535ChannelConfigData& settings, tStatus2& status) {
  if (std::ranges::any_of(settings.entries, [](const auto& entry) { return channelOf(entry) >= kChannelCount; })) {
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  }
  if (status.isFatal()) return;
  dspWords_ = settings.dspWords;
  copySettingsList(entries_, settings.entries, status, {kSource, __LINE__});
  fifo_.setFifoValue(settings.fifoValue, status);
}

void tConfig::commit(tStatus2& status) {
  resetFrontEnd(status);
  reportFailure(entries_, status, {kSource, __LINE__});
  if (status.isFatal()) return;

  tMasks masks;
  for (const tPXIe_8535ChannelEntry& entry : entries_) {
    masks.add(channelOf(entry), entry.range, entry.modeFlag, status);
    dsp_.reg00C.setChannel(channelOf(entry), status);
    dsp_.reg00C.writeChannelValue(static_cast<u32>(entry.dspValue), status);
  }
  dsp_.reg004.write(static_cast<u32>(dspWords_ >> 32), status);
  dsp_.reg000.write(static_cast<u32>(dspWords_), status);
  writeMaskRegisters(masks, status);
}

void tConfig::writeChannelModeMasks(tStatus2& status) {
  tMasks masks;
  for (const u8 channel : kChannelOrder) masks.add(channel, k25Volts, 0, status);
  writeMaskRegisters(masks, status);
}

void tConfig::writeMaskRegisters(const tMasks& masks, tStatus2& status) {
  const auto codesOfGroup = [&](u32 group) -> auto& {
    return frontEnd_.reg018Array[group * kCodeRegistersPerGroup + 1];
  };
  writeMask(masks.a, frontEnd_.reg000, frontEnd_.reg004, status);
  writeMask(masks.b, frontEnd_.reg00C, frontEnd_.reg010, status);
  writeMask(masks.orderCode, codesOfGroup(2), codesOfGroup(3), status);
  writeMask(masks.select, codesOfGroup(0), codesOfGroup(1), status);
  checkFrontEndStatus(status);
}

void tConfig::resetFrontEnd(tStatus2& status) {
  for (auto& command : frontEnd_.groupCommands) command.writeReset(1, status);
  checkFrontEndStatus(status);
  for (u32 group = 0; group < frontEnd_.groupCommands.size(); ++group) {
    frontEnd_.reg020Array[group * kBytePairsPerGroup].write(kGroupSetting, status);
  }
  checkFrontEndStatus(status);
}

void tConfig::checkFrontEndStatus(tStatus2& status) {
  settle(status);
  for (const u32 group : kGroupCheckOrder) {
    if (status.isNotFatal() && frontEnd_.groupStatus[group].readFault(status))
      setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});
  }
}

void tConfig::arm(tStatus2& status) {
  if (status.isNotFatal() && eventSink_ != nullptr) eventSink_->start();
}

void tConfig::abort(tStatus2& status) {
  if (iHardwareEventObserver* const listener = listener_; listener && status.isNotFatal()) listener->onAbortComplete();
}

void tConfig::setCountedEventListener(iSchedulerAction* listener, tStatus2& status) {
  if (status.isNotFatal()) eventSink_ = listener;
}

void tConfig::setListener(iHardwareEventObserver* listener, tStatus2& status) {
  if (status.isNotFatal()) listener_ = listener;
}

}  // namespace nQelPellam100
