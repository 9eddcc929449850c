#include "storage/window/flash_window.h"

#include <algorithm>
#include <memory>

#include "frame/device_codes.h"
#include "storage/window/flash_sector.h"

namespace nQelPellam100 {
namespace {

constexpr tOrigin kHere{"flashwindow", 0};

}  // namespace

/// The part of a range that lies in one sector.
struct tFlashWindow::tChunk {
  tFlashSector& sector;
  u64 offset;  // in the sector
  u64 length;
  u64 position;  // in the range
};

tFlashWindow::tFlashWindow(tFlashController& controller, tStatus& status) : controller_(controller) {
  createMutex(mutex_, status);
  if (controller.getSize() % controller.getSectorSize() != 0) status.set(kSizeNotSectorMultiple, kHere);

  const u64 count = controller.getSectorCount();
  table_ = makePoolBlock<std::byte>(count * sizeof(tOwned<tFlashSector>), status);
  if (!table_) return;
  sectors_ = {reinterpret_cast<tOwned<tFlashSector>*>(table_.get()), count};
  std::ranges::uninitialized_value_construct(sectors_);
}

tFlashWindow::~tFlashWindow() { std::ranges::destroy(sectors_); }

u64 tFlashWindow::getSize() const { return controller_.getSize(); }

void tFlashWindow::checkRange(u64 address, u64 length, tStatus& status) const {
  if (!fitsWithin(address, length, getSize())) status.set(kAddressOutOfRange, kHere);
}

void tFlashWindow::checkTransfer(u64 address, u64 length, const void* buffer, tStatus& status) const {
  checkRange(address, length, status);
  if (!buffer) status.set(kNullArgument, kHere);
}

tFlashSector* tFlashWindow::getSector(u64 number, tStatus& status) {
  tOwned<tFlashSector>& sector = sectors_[number];
  if (!sector) {
    sector = tryMake<tFlashSector>(controller_.sectorToAddress(number, status), controller_, status);
    if (!sector) status.set(kOutOfMemory, kHere);
    // One that was not read whole must neither serve nor commit; the next access tries again.
    if (status.isFatal()) sector.reset();
  }
  return sector.get();
}

template <class tAction>
void tFlashWindow::walk(u64 address, u64 length, tStatus& status, tAction action, bool cachedOnly) {
  checkRange(address, length, status);
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);

  const u64 sectorSize = controller_.getSectorSize();
  for (u64 position = 0; position < length && status.isNotFatal();) {
    const u64 offset = (address + position) % sectorSize;
    const u64 chunk = std::min(length - position, sectorSize - offset);
    const u64 number = controller_.addressToSector(address + position, status);
    if (tFlashSector* sector = cachedOnly ? sectors_[number].get() : getSector(number, status)) {
      action(tChunk{*sector, offset, chunk, position});
    }
    position += chunk;
  }
}

void tFlashWindow::read(u64 address, u64 length, void* destination, tStatus& status) {
  checkTransfer(address, length, destination, status);
  walk(address, length, status, [&](const tChunk& chunk) {
    chunk.sector.read(chunk.offset, chunk.length, static_cast<u8*>(destination) + chunk.position, status);
  });
}

void tFlashWindow::write(const void* source, u64 address, u64 length, tStatus& status) {
  checkTransfer(address, length, source, status);
  walk(address, length, status, [&](const tChunk& chunk) {
    chunk.sector.write(static_cast<const u8*>(source) + chunk.position, chunk.offset, chunk.length, status);
  });
}

void tFlashWindow::commit(u64 address, u64 length, bool force, tStatus& status) {
  const auto commitChunk = [&](const tChunk& chunk) { chunk.sector.commit(chunk.offset, chunk.length, force, status); };
  // Nothing is pending in a sector that was never used, and a tool's flush of everything must not read them all.
  walk(address, length, status, commitChunk, !force);
}

void tFlashWindow::reload(u64 address, u64 length, tStatus& status) {
  walk(address, length, status, [&](const tChunk& chunk) { chunk.sector.reload(chunk.offset, chunk.length, status); });
}

void tFlashWindow::readThrough(u64 address, u64 length, void* destination, tStatus& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard acrossBoth(mutex_);
  reload(address, length, status);
  read(address, length, destination, status);
}

void tFlashWindow::writeThrough(const void* source, u64 address, u64 length, bool force, tStatus& status) {
  if (!source) status.set(kNullArgument, kHere);
  checkRange(address, length, status);
  if (status.isFatal()) return;
  const tKernelLockGuard acrossBoth(mutex_);
  write(source, address, length, status);
  commit(address, length, force, status);
}

}  // namespace nQelPellam100
