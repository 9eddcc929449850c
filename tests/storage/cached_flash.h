/*
 * Keeps a flash part in memory and puts a flash window on top, so tests can compare what the
 * window does with the sectors it reads and writes. The fixture's helpers share one status, which
 * takeCode reads and clears.
 */
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "storage/window/flash_controller.h"
#include "storage/window/flash_window.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {

/// Four sectors in memory. An access that fails stops half-way, as a part would.
struct tMemoryFlash : tFlashController {
  explicit tMemoryFlash(tStatus& status, u64 size = 4 * kSectorSize) : tFlashController(size, status) {}

  void readSector(u64 address, u8* buffer, tStatus& status) override {
    // Logged before the outcome is known, so failed attempts count too.
    reads.push_back(address);
    if (failing) {
      std::fill_n(buffer, kSectorSize / 2, 0xBD);
      status.set(kHardwareTimeout, tOrigin::here());
    } else {
      std::copy_n(&bytes[address], kSectorSize, buffer);
    }
  }
  void writeSector(u64 address, const u8* buffer, tStatus& status) override {
    writes.push_back(address);
    if (failing) {
      // The sector is left erased: its old contents are gone and none of the new data has arrived.
      std::fill_n(&bytes[address], kSectorSize, 0xFF);
      status.set(kHardwareTimeout, tOrigin::here());
    } else {
      std::copy_n(buffer, kSectorSize, &bytes[address]);
    }
  }

  std::vector<u8> bytes = std::vector<u8>(4 * kSectorSize, 0x11);
  std::vector<u64> reads;
  std::vector<u64> writes;
  bool failing = false;
};

class tCachedFlashFixture : public tPlatformFixture {
 protected:
  i32 takeCode() { return std::exchange(status, {}).code; }

  void write(u64 address, const std::vector<u8>& bytes) { window.write(bytes.data(), address, bytes.size(), status); }
  std::vector<u8> read(u64 address, u64 length) {
    std::vector<u8> bytes(length);
    window.read(address, length, bytes.data(), status);
    return bytes;
  }

  // Must stay first: members are constructed in this order, and flash and window both receive the
  // status.
  tStatus status;
  tMemoryFlash flash{status};
  tFlashWindow window{flash, status};
};

}  // namespace nQelPellam100
