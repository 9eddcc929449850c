#include "bus/ports/window_space.h"

#include <algorithm>

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "tWindowSpace";
}  // namespace
namespace {

constexpr u32 kStart = 0x5000;

}  // namespace

void tWindowSpace::initialize(u32 controllerOffset, tStatus2& status) {
  if (status.isFatal()) return;
  // An offset that is no multiple of a block costs one block for each odd byte.
  const i64 endBlock = i64{controllerOffset / kBlockSize} - controllerOffset % kBlockSize;
  used_.resize(static_cast<size_t>(std::max<i64>(endBlock - kStart / kBlockSize, 0)));
  reportFailure(used_, status, {kSource, __LINE__});
}

std::optional<u32> tWindowSpace::find(u64 size) const {
  const u64 count = size / kBlockSize;
  if (count >= used_.size()) return std::nullopt;
  const bool* const lastBlock = used_.end() - 1;
  const bool* const place = std::search_n(used_.begin(), lastBlock, count, false);
  if (place == lastBlock) return std::nullopt;
  return kStart + static_cast<u32>(place - used_.begin()) * kBlockSize;
}

bool tWindowSpace::contains(u32 offset, u64 size) const {
  return offset >= kStart && (offset - kStart) / kBlockSize + size / kBlockSize < used_.size();
}

void tWindowSpace::take(u32 offset, u64 size) { std::ranges::fill(blocksOf(offset, size), true); }

bool tWindowSpace::giveBack(u32 offset, u64 size) {
  for (bool& used : blocksOf(offset, size)) {
    if (!used) return false;
    used = false;
  }
  return true;
}

std::span<bool> tWindowSpace::blocksOf(u32 offset, u64 size) {
  return {used_.data() + (offset - kStart) / kBlockSize, size / kBlockSize};
}

}  // namespace nQelPellam100
