#include "storage/serial/memory_cache.h"

#include <algorithm>

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tMemoryCache";

}  // namespace

tMemoryCache::tMemoryCache(tStatusView status) : allocated_(store_.resize(kSize) && dirty_.allocate(kSize)) {
  if (!allocated_) status.set(kMemoryFull, {"stlCheckStatus", 26});
}

bool tMemoryCache::checkRange(u32 first, u32 last, tStatusView status) const {
  if (first > last || last >= kSize) status.set(kBadOffset, {kSource, __LINE__});
  if (!allocated_) status.set(kBadState, {kSource, __LINE__});
  return status.isNotFatal();
}

bool tMemoryCache::checkTransfer(u32 first, u32 last, const u8* buffer, tStatusView status) const {
  if (checkRange(first, last, status) && buffer == nullptr) status.set(kBadPointer, {kSource, __LINE__});
  return status.isNotFatal();
}

u8 tMemoryCache::readByte(u32 address, tStatusView status) const {
  return checkRange(address, address, status) ? store_[address] : 0;
}

void tMemoryCache::readRange(u32 first, u32 last, u8* buffer, tStatusView status) const {
  if (checkTransfer(first, last, buffer, status)) std::copy_n(&store_[first], last - first + 1, buffer);
}

void tMemoryCache::writeByte(u32 address, u8 value, tStatusView status) {
  writeRange(address, address, &value, status);
}

void tMemoryCache::writeRange(u32 first, u32 last, const u8* buffer, tStatusView status) {
  if (!checkTransfer(first, last, buffer, status)) return;
  for (u32 address = first; address <= last; ++address, ++buffer) {
    if (std::exchange(store_[address], *buffer) != *buffer) dirty_.markDirty(address);
  }
}

void tMemoryCache::flushRange(iMemoryDevice& device, u32 first, u32 last, tStatusView status) {
  if (!checkRange(first, last, status)) return;
  for (u32 address = first; address <= last && status.isNotFatal(); ++address) {
    if (dirty_.isDirty(address)) device.writeToDevice({&store_[address], 1}, address, status);
  }
  markClean(first, last, status);
}

void tMemoryCache::markClean(u32 first, u32 last, tStatusView status) {
  if (checkRange(first, last, status)) dirty_.markClean(first, last + 1);
}

}  // namespace nQelPellam100
