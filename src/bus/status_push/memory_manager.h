#pragma once

#include <span>

#include "bus/status_push/register_adapter.h"
#include "frame/kernel_locks.h"
#include "frame/memory_block.h"
#include "frame/sequence.h"

namespace nQelPellam100 {

class tKRX9PageList;

/// Size codes of a pushed register.
inline constexpr u32 kEndOfPushList = 0;
inline constexpr u32 kPush16Bits = 2;
inline constexpr u32 kPush32Bits = 3;

/// Keeps the status-push channels of one endpoint, which copies listed registers into host memory so that readers need
/// not touch the device. With N registers listed, a channel's area holds an update count, the status word, the N values
/// and the update count again. Everything but the plain readers takes a mutex, so it is for the passive level.
class tStatusPushMemoryManager {
 public:
  static constexpr u32 kStatusWord = 1;
  static constexpr u32 kFirstRegisterWord = 2;
  /// The words of an area that are not registers.
  static constexpr u32 kFrameWords = 3;

  tStatusPushMemoryManager(bool simulated, tKrxEndpointRegMap& endpoint, tStatus2& status);
  tStatusPushMemoryManager(const tStatusPushMemoryManager&) = delete;
  tStatusPushMemoryManager& operator=(const tStatusPushMemoryManager&) = delete;
  ~tStatusPushMemoryManager();

  /// Lends the manager its buffer: one contiguous piece of `getBufferSize()` bytes.
  void setPages(tKRX9PageList& pages, tStatus2& status);

  /// A channel that stays busy (kHardwareTimeout) counts as enabled all the same.
  void enableChannel(u32 channel, tStatus2& status);
  /// Also forgets the channel's registers.
  void disableChannel(u32 channel, tStatus2& status);

  // Only for a disabled channel. The end of the list takes no place in it.
  void addRegister(u32 channel, u32 sizeCode, u16 address, tStatus2& status);
  void fillChannel(u32 channel, u32 value, tStatus2& status);

  // The plain readers, usable on the interrupt path.

  /// The status word.
  const volatile u32* getChannelData(u32 channel, tStatus2& status) const;
  /// The closing update count.
  const volatile u32* getChannelTail(u32 channel, tStatus2& status) const;
  /// Copies the N + kFrameWords words of one update; it spins, for a second at most, while one is half written.
  void readSnapshot(u32 channel, std::span<u32> words, tStatus2& status) const;
  /// Where a channel's area starts in the buffer, in bytes.
  u32 getChannelOffset(u32 channel, tStatus2& status) const;

  u32 getChannelCount() const { return channelCount_; }
  u32 getEntriesPerChannel() const { return entriesPerChannel_; }
  u32 getBufferSize() const { return getStride() * channelCount_ * sizeof(u32); }
  /// Null before `setPages`.
  const tMemoryBlock* getMemoryBlock() const { return block_; }

 private:
  /// In words.
  u32 getStride() const { return 2 * entriesPerChannel_; }
  bool isEnabled(u32 channel) const;
  bool checkChannel(u32 channel, tStatus2& status, const tOrigin& origin) const;
  volatile u32* getArea(u32 channel, tStatus2& status, const tOrigin& origin) const;

  const tMemoryBlock* block_ = nullptr;
  volatile u32* buffer_ = nullptr;
  tStatusPushRegisterAdapter registers_;
  u32 channelCount_ = 0;
  u32 entriesPerChannel_ = 0;
  u32 enabledChannels_ = 0;
  tKernelMutex mutex_;
  tSequence<u32> entryCounts_;
};

}  // namespace nQelPellam100
