#include "storage/crc.h"

#include <array>

#include "storage/serial/memory_cache.h"

namespace nQelPellam100 {
namespace {

constexpr u16 kPolynomial = 0x8005;

constexpr auto kTable = [] {
  std::array<u16, 256> table{};
  for (u32 i = 0; i < table.size(); ++i) {
    u32 value = i << 8;
    for (int bit = 0; bit < 8; ++bit) value = value << 1 ^ (value >> 15 & 1 ? kPolynomial : 0);
    table[i] = static_cast<u16>(value);
  }
  return table;
}();

constexpr u16 step(u16 crc, u8 byte) { return static_cast<u16>(kTable[crc >> 8 ^ byte] ^ crc << 8); }

// The zero byte is part of the stored format.
constexpr u16 add(u16 crc, u8 byte) { return step(step(crc, byte), 0); }

}  // namespace

u16 tCRC::computeOverRange(tConstBytes bytes, tStatus2& status) {
  u16 crc = kInitialValue;
  if (status.isFatal()) return crc;
  for (const u8 byte : bytes) crc = add(crc, byte);
  return crc;
}

u16 tCRC::computeOverCache(const tMemoryCache& cache, u32 start, u32 count, tStatus2& status) {
  if (u64{start} + count > tMemoryCache::kSize) setTStatus2(status, kBadOffset, {"tCRC", __LINE__});
  u16 crc = kInitialValue;
  for (u32 i = 0; i < count; ++i) {
    const u8 byte = cache.readByte(start + i, status);
    if (status.isFatal()) break;
    crc = add(crc, byte);
  }
  return crc;
}

}  // namespace nQelPellam100
