#pragma once

#include <qel/types.h>

#include <span>
#include <vector>

namespace fuzz {

/// A fuzzer's input, read as a series of decisions. Past its end every byte is 0.
class tChoices {
 public:
  explicit tChoices(std::span<const u8> input) : rest_(input) {}

  bool isSpent() const { return rest_.empty(); }

  u8 byte() {
    if (rest_.empty()) return 0;
    const u8 value = rest_.front();
    rest_ = rest_.subspan(1);
    return value;
  }

  /// Little-endian, so that libFuzzer can plant the operands of the comparisons that it has seen.
  u64 integer(u32 bytes) {
    u64 value = 0;
    for (u32 index = 0; index < bytes; ++index) value |= u64{byte()} << (8 * index);
    return value;
  }

  size_t below(size_t limit) { return integer(limit > 256 ? 2 : 1) % limit; }
  auto& among(auto& items) { return items[below(std::size(items))]; }

  /// Any number, but mostly a small one or one beside a power of two.
  u64 number() {
    const u8 kind = byte();
    if (kind < 96) return kind % 8;
    if (kind < 160) return kind - 96;
    if (kind < 176) return ~u64{kind % 4u};
    if (kind < 224) return (u64{1} << byte() % 34) + kind % 3 - 1;
    return integer(1u << kind % 4);
  }

 private:
  std::span<const u8> rest_;
};

}  // namespace fuzz
