#include "storage/flash/resampling_flash.h"

#include <algorithm>

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "regmaps/modules/interfaces/flash_control.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tResamplingVibrexFlashEEPROM";

constexpr u32 kPageSize = 256;
constexpr u32 kBlockSize = 0x10000;

}  // namespace

void tResamplingVibrexFlashEEPROM::eraseRange(u32 address, u32 length, u32 /*byteOrder*/, tStatus2& status) {
  if (simulated_ || !requireWriteMode(kSource, status)) return;
  const u64 firstBlock = (u64{sectorOf(address)} + kBlockSize - 1) / kBlockSize;
  const u64 endBlock = (u64{address} + length) / kBlockSize;
  // The part would wrap the address of a block beyond its end, and erase a live one.
  if (firstBlock < endBlock && endBlock * kBlockSize > flashSize_)
    setTStatus2(status, kStorageFault, {kSource, __LINE__});

  for (u64 block = firstBlock; block < endBlock && status.isNotFatal(); ++block) {
    const auto start = static_cast<u32>(block * kBlockSize);
    const tErasedRanges::tRange range{start, start + kBlockSize};
    if (erased_.contains(range)) continue;
    erase(tCommand::kEraseBlock, start, status);
    erased_.addErased(range, status);
  }
}

void tResamplingVibrexFlashEEPROM::eraseSector(u32 address, tStatus2& status) {
  const tErasedRanges::tRange range{sectorOf(address), sectorOf(address) + kSectorSize};
  if (erased_.contains(range)) return;
  tSST25SeriesFlashEEPROM::eraseSector(address, status);
  erased_.addErased(range, status);
}

void tResamplingVibrexFlashEEPROM::programBytes(u32 address, tConstBytes bytes, tStatus2& status) {
  if (bytes.empty()) return;
  const u32 lastSector = sectorOf(address + static_cast<u32>(bytes.size()) - 1);
  if (flashControl_ != nullptr && lastSector != sectorOf(address)) setTStatus2(status, kBadState, {kSource, __LINE__});
  erased_.removeErased({sectorOf(address), lastSector + kSectorSize}, status);
  if (flashControl_ == nullptr) return tSST25SeriesFlashEEPROM::programBytes(address, bytes, status);

  while (!bytes.empty() && status.isNotFatal()) {
    // The part wraps around inside a page.
    const auto count = static_cast<u32>(std::min<size_t>(bytes.size(), kPageSize - address % kPageSize));
    programPage(address, bytes.first(count), status);
    address += count;
    bytes = bytes.subspan(count);
  }
}

void tResamplingVibrexFlashEEPROM::programPage(u32 address, tConstBytes bytes, tStatus2& status) {
  if (!requireWriteMode(kSource, status)) return;
  const u32 offset = selectPage(address, status);
  send(tCommand::kWriteEnable, offset, 0, status);
  holdFlash(true, status);
  send(tCommand::kProgram, offset, bytes.front(), status);
  for (const u8 byte : bytes.subspan(1)) send(tCommand::kProgramMore, 0, byte, status);
  holdFlash(false, status);
  waitFlashReady(status);
}

void tResamplingVibrexFlashEEPROM::holdFlash(bool hold, tStatus2& status) {
  if (status.isFatal()) return;
  flashControl_->control.writeHold(hold, status);
  pollUntil({.limit = 1_s,
             .onTimeout = kHandshakeTimeout,
             .verdict = tVerdict::kLastRead,
             .leaveOnError = true,
             .origin = {kSource, __LINE__}},
            status, [&] { return flashControl_->control.readHold(status) == hold; });
}

}  // namespace nQelPellam100
