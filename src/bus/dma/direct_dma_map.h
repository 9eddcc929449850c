#pragma once

#include <span>

#include "bus/dma/dma_buffer.h"
#include "frame/sequence.h"

namespace nQelPellam100 {

enum class tDMADirection : u32 { kToDevice = 0, kFromDevice = 1 };

/// Describes a range of a memory block to a device, as segments of bus addresses. For a device that addresses only 32
/// bits, what lies above 4 GB goes through a bounce buffer. The owner serialises all calls.
class tDirectDMAMap {
 public:
  static constexpr u64 kWholeMapping = ~u64{0};

  explicit tDirectDMAMap(tDMAConfiguration& configuration)
      : configuration_(configuration), bounceBuffer_(configuration) {}
  ~tDirectDMAMap() { release(); }

  /// Makes room for the segments of any buffer of this size. It only grows.
  void reserve(u64 bytes, tStatus& status);
  /// Unmaps, and frees everything that is kept between mappings.
  void release();

  /// Replaces the previous mapping; a failure leaves none. The block must stay allocated until `unmap`.
  void map(const tMemoryBlock& client, u64 offset, u64 length, tDMADirection direction, tStatus& status);
  void unmap();

  // Each copies the bounced ranges if the direction asks for it. They neither wait nor allocate.
  void syncForDevice();
  void syncForProcessor(u64 limit = kWholeMapping);

  size_t getSegmentCount() const { return segments_.size(); }
  void resetCursor() { cursor_ = 0; }
  bool hasMoreSegments() const { return cursor_ < segments_.size(); }
  /// Empty after the last one.
  tMemoryRun nextSegment() { return hasMoreSegments() ? segments_[cursor_++] : tMemoryRun{}; }

  tDMADirection getDirection() const { return direction_; }
  u64 getLength() const { return length_; }
  u64 getOffset() const { return offset_; }
  tDMAConfiguration& getConfiguration() const { return configuration_; }

 private:
  /// A range of the mapping that the device cannot reach.
  struct tBounceRecord {
    u64 offset = 0;
    u64 length = 0;
    u8* clientAddress = nullptr;
    u8* bounceAddress = nullptr;
    // A partial list over the client's range. Its storage is kept for the next mapping.
    tMdl* list = nullptr;
    size_t listSize = 0;

    void mapClient(const tMemoryBlock& client, u64 offsetInBlock, tStatus& status);
    void unmapClient();
    void freeList();
  };

  std::span<tBounceRecord> activeRecords() { return {records_.data(), recordCount_}; }
  u64 findBouncedRanges(const tMemoryBlock& client);
  void buildSegments(const tMemoryBlock& client, tStatus& status);
  void addSegments(const tMemoryBlock& block, u64 offset, u64 length);

  tDMAConfiguration& configuration_;
  u64 offset_ = 0;
  u64 length_ = 0;
  tDMADirection direction_ = tDMADirection::kToDevice;
  tSequence<tMemoryRun> segments_;
  size_t cursor_ = 0;
  tSequence<tBounceRecord> records_;
  size_t recordCount_ = 0;
  tDMABuffer bounceBuffer_;
};

}  // namespace nQelPellam100
