#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "model/core/access.h"

namespace model {

// Routes an access to whoever claimed its offset, direction and width. Several devices may claim one register: each
// sees the write, and a read is the OR of their answers. An unclaimed register reads 0 and ignores writes.
class tDecoder {
 public:
  using tReader = std::function<u64()>;
  using tWriter = std::function<void(u64 value)>;
  // Range handlers get the offset from the start of their range.
  using tRangeReader = std::function<u64(u32 offset, u32 bits)>;
  using tRangeWriter = std::function<void(u32 offset, u32 bits, u64 value)>;

  void claimRead(u32 offset, u32 bits, tReader reader);
  void claimWrite(u32 offset, u32 bits, tWriter writer);
  // For memory-like windows. A range gets only the accesses that no single register claimed.
  void claimRange(tWindow window, tRangeReader reader, tRangeWriter writer);

  u64 read(u32 offset, u32 bits) const;
  void write(u32 offset, u32 bits, u64 value) const;

 private:
  struct tRange {
    tWindow window;
    tRangeReader reader;
    tRangeWriter writer;
  };

  static u64 key(u32 offset, u32 bits) { return u64{offset} << 8 | bits; }

  std::unordered_map<u64, std::vector<tReader>> readers_;
  std::unordered_map<u64, std::vector<tWriter>> writers_;
  std::vector<tRange> ranges_;
};

}  // namespace model
