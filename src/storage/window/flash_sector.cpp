#include "storage/window/flash_sector.h"

#include <algorithm>

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

constexpr tOrigin kHere{"flashsector", 0};

}  // namespace

tFlashSector::tFlashSector(u64 sectorAddress, tFlashController& controller, tStatus& status)
    : controller_(controller), sectorAddress_(sectorAddress), working_(getSize(), status), image_(getSize(), status) {
  if (status.isFatal()) return;
  controller_.readSector(sectorAddress_, image_.data(), status);
  working_.assign(image_, status);
}

bool tFlashSector::admit(u64 offset, u64 length, tStatus& status) const {
  if (!fitsWithin(offset, length, getSize())) status.set(kAddressOutOfRange, kHere);
  return status.isNotFatal();
}

void tFlashSector::read(u64 offset, u64 length, void* destination, tStatus& status) {
  if (!destination) status.set(kNullArgument, kHere);
  if (admit(offset, length, status)) std::copy_n(working_.data() + offset, length, static_cast<u8*>(destination));
}

void tFlashSector::write(const void* source, u64 offset, u64 length, tStatus& status) {
  if (!source) status.set(kNullArgument, kHere);
  if (admit(offset, length, status)) std::copy_n(static_cast<const u8*>(source), length, working_.data() + offset);
}

void tFlashSector::commit(u64 offset, u64 length, bool force, tStatus& status) {
  if (!admit(offset, length, status)) return;
  const std::span<u8> pending(working_.data() + offset, length);
  const std::span<u8> stored(image_.data() + offset, length);
  if (!force && !damaged_ && std::ranges::equal(pending, stored)) return;

  // The working copy holds the old bytes meanwhile, so that a failed write can leave the range pending for a retry.
  std::ranges::swap_ranges(pending, stored);
  controller_.writeSector(sectorAddress_, image_.data(), status);
  damaged_ = status.isFatal();
  if (damaged_) {
    std::ranges::swap_ranges(pending, stored);
  } else {
    std::ranges::copy(stored, pending.begin());
  }
}

void tFlashSector::reload(u64 offset, u64 length, tStatus& status) {
  if (!admit(offset, length, status)) return;
  // Half a read must not get into the image, which the next commit writes whole.
  tByteVector fresh(getSize(), status);
  if (status.isFatal()) return;
  controller_.readSector(sectorAddress_, fresh.data(), status);
  if (status.isFatal()) return;
  std::copy_n(fresh.data(), fresh.size(), image_.data());
  damaged_ = false;
  std::copy_n(image_.data() + offset, length, working_.data() + offset);
}

void tFlashSector::readThrough(u64 offset, u64 length, void* destination, tStatus& status) {
  reload(offset, length, status);
  read(offset, length, destination, status);
}

void tFlashSector::writeThrough(const void* source, u64 offset, u64 length, bool force, tStatus& status) {
  write(source, offset, length, status);
  commit(offset, length, force, status);
}

}  // namespace nQelPellam100
