#pragma once

#include "bus/bridge_window.h"
#include "frame/polling.h"

namespace nQelPellam100 {

/// One step of a fixed register sequence.
struct tRegisterWrite {
  u32 offset;
  u32 value;
};

}  // namespace nQelPellam100

// The bridge chip's indirect register interface, which the reboot and configuration I/O port 2 both use.
namespace nQelPellam100::sideband {

inline constexpr u32 kCommand = 0x688;
inline constexpr u32 kData = 0x68C;

inline constexpr u32 kWrite = 1u << 0;
inline constexpr u32 kRead = 1u << 1;
inline constexpr u32 kReadDone = 1u << 2;

inline constexpr tPoll kWait = {.limit = 1_s, .pause = kYield, .leaveOnError = true};

/// The address bits of a command. Of its five address fields, only the first is ever other than 0.
constexpr u32 address(u32 target, u32 firstField) { return target << 24 | firstField << 8; }

/// Does not wait for the write to be taken.
inline void write(const tBridgeWindow& bridge, u32 address, u32 value) {
  bridge.write32(kData, value);
  bridge.write32(kCommand, address | kWrite);
}

/// All ones when the read does not complete.
inline u32 read(const tBridgeWindow& bridge, u32 address, tStatus2& status) {
  bridge.write32(kCommand, address | kRead);
  const bool done = pollUntil(kWait, status, [&] { return bridge.read32(kCommand) & kReadDone; });
  return done ? bridge.read32(kData) : ~0u;
}

}  // namespace nQelPellam100::sideband
