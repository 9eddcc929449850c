#include "bus/status_push/memory_manager.h"

#include <algorithm>

#include "bus/dma/page_list.h"
#include "frame/polling.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tstatuspushmemorymanager";

constexpr u32 kSimulatedChannelCount = 11;
constexpr u32 kSimulatedEntriesPerChannel = 8;

}  // namespace

tStatusPushMemoryManager::tStatusPushMemoryManager(bool simulated, tKrxEndpointRegMap& endpoint, tStatus2& status)
    : registers_(endpoint) {
  registers_.globalDisable(status);
  withRecord(status, [&](tStatus& record) { createMutex(mutex_, record); });
  if (status.isFatal()) return;

  const u32 channelCount = simulated ? kSimulatedChannelCount : registers_.getChannelCount(status);
  entriesPerChannel_ = simulated ? kSimulatedEntriesPerChannel : registers_.getEntriesPerChannel(status);
  if (!entryCounts_.resize(channelCount)) setTStatus2(status, kMemoryFull, {kSource, __LINE__});
  channelCount_ = entryCounts_.size();
}

tStatusPushMemoryManager::~tStatusPushMemoryManager() {
  tStatus2 dropped;
  if (enabledChannels_ != 0) registers_.globalDisable(dropped);
}

void tStatusPushMemoryManager::setPages(tKRX9PageList& pages, tStatus2& status) {
  void* const buffer = pages.getSystemAddress(status);
  if (status.isFatal()) return;
  buffer_ = static_cast<u32*>(buffer);
  block_ = &pages.getBlock();
  const u64 address = block_->getRun(0).address;
  registers_.setBufferAddress(static_cast<u32>(address >> 32), static_cast<u32>(address), status);
}

void tStatusPushMemoryManager::enableChannel(u32 channel, tStatus2& status) {
  if (channel >= tStatusPushRegisterAdapter::kChannelRegisters) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (!checkChannel(channel, status, {kSource, __LINE__})) return;
  const tKernelLockGuard guard(mutex_);
  if (isEnabled(channel)) {
    setTStatus2(status, kResourceBusy, {kSource, __LINE__});
    return;
  }

  if (enabledChannels_ == 0) registers_.globalEnable(status);
  enabledChannels_ |= 1u << channel;
  registers_.resetChannel(channel, status);
  pollUntil({.limit = 1_s}, status, [&] { return !registers_.isChannelBusy(channel, status); });
  registers_.startChannel(channel, status);
}

void tStatusPushMemoryManager::disableChannel(u32 channel, tStatus2& status) {
  if (!checkChannel(channel, status, {kSource, __LINE__})) return;
  const tKernelLockGuard guard(mutex_);
  if (!isEnabled(channel)) return;

  registers_.resetChannel(channel, status);
  entryCounts_[channel] = 0;
  enabledChannels_ &= ~(1u << channel);
  if (enabledChannels_ == 0) registers_.globalDisable(status);
}

void tStatusPushMemoryManager::addRegister(u32 channel, u32 sizeCode, u16 address, tStatus2& status) {
  if (!checkChannel(channel, status, {kSource, __LINE__})) return;
  const tKernelLockGuard guard(mutex_);
  u32& count = entryCounts_[channel];
  if (isEnabled(channel)) {
    setTStatus2(status, kResourceBusy, {kSource, __LINE__});
  } else if (count < entriesPerChannel_) {
    registers_.programEntry(channel, entriesPerChannel_, count, sizeCode, address, status);
    if (status.isNotFatal() && sizeCode != kEndOfPushList) ++count;
  } else if (sizeCode != kEndOfPushList) {
    setTStatus2(status, kBadCount, {kSource, __LINE__});
  }
}

void tStatusPushMemoryManager::fillChannel(u32 channel, u32 value, tStatus2& status) {
  volatile u32* const area = getArea(channel, status, {kSource, __LINE__});
  if (area == nullptr) return;
  const tKernelLockGuard guard(mutex_);
  if (isEnabled(channel)) {
    setTStatus2(status, kResourceBusy, {kSource, __LINE__});
    return;
  }
  const u32 words = std::min(entryCounts_[channel] + kFrameWords, getStride());
  for (u32 word = 0; word < words; ++word) area[word] = value;
}

const volatile u32* tStatusPushMemoryManager::getChannelData(u32 channel, tStatus2& status) const {
  const volatile u32* const area = getArea(channel, status, {kSource, __LINE__});
  return area != nullptr ? area + kStatusWord : nullptr;
}

const volatile u32* tStatusPushMemoryManager::getChannelTail(u32 channel, tStatus2& status) const {
  const volatile u32* const area = getArea(channel, status, {kSource, __LINE__});
  return area != nullptr ? area + kFirstRegisterWord + entryCounts_[channel] : nullptr;
}

void tStatusPushMemoryManager::readSnapshot(u32 channel, std::span<u32> words, tStatus2& status) const {
  const volatile u32* const area = getArea(channel, status, {kSource, 245});
  if (area == nullptr) return;
  const u32 count = entryCounts_[channel] + kFrameWords;
  if (count > getStride()) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (count > words.size()) setTStatus2(status, kBadCount, {kSource, __LINE__});

  // The endpoint writes from the first word to the last, so equal counts prove a whole update only when read backwards.
  pollUntil({.limit = 1_s}, status, [&] {
    for (u32 word = count; word-- > 0;) words[word] = __atomic_load_n(&area[word], __ATOMIC_ACQUIRE);
    return words[0] == words[count - 1];
  });
}

u32 tStatusPushMemoryManager::getChannelOffset(u32 channel, tStatus2& status) const {
  return checkChannel(channel, status, {kSource, 332}) ? channel * getStride() * sizeof(u32) : 0;
}

bool tStatusPushMemoryManager::isEnabled(u32 channel) const {
  return channel < tStatusPushRegisterAdapter::kChannelRegisters && (enabledChannels_ >> channel & 1);
}

bool tStatusPushMemoryManager::checkChannel(u32 channel, tStatus2& status, const tOrigin& origin) const {
  if (channel >= channelCount_) setTStatus2(status, kBadSelector, origin);
  return status.isNotFatal();
}

volatile u32* tStatusPushMemoryManager::getArea(u32 channel, tStatus2& status, const tOrigin& origin) const {
  if (checkChannel(channel, status, origin) && buffer_ == nullptr)
    setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return status.isFatal() ? nullptr : buffer_ + channel * getStride();
}

}  // namespace nQelPellam100
