#include "bus/ports/reboot.h"

#include "bus/ports/sideband_registers.h"
#include "bus/register_space.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "rebootZorbel";

constexpr u32 kMappedLength = 0x20000;

constexpr u32 kIdentification = 0x10;
constexpr u32 kControl = 0x58;
constexpr u32 kStartLoad = 1;
constexpr u32 kLoadStateMask = 3;
constexpr u32 kLoadStateThatKeepsWarning = 2;
constexpr u32 kLoadGeometry = 0x84;

constexpr u32 kLinkStatus = 0x410;
constexpr u32 kLinkUp = 1u << 0 | 1u << 16;

constexpr u32 kSidebandHandshake = 0x740;
constexpr u32 kSidebandReady = 1u << 0;
constexpr u32 kSidebandAcknowledge = 1u << 1;

/// A sideband write, which has taken effect once the masked read-back shows bit 0 alone.
struct tSidebandSequence {
  u32 address;
  u32 value;
  u32 readBackMask;
};

constexpr tSidebandSequence kFirstSequence = {sideband::address(0, 2), 1, 0xF1};
constexpr tSidebandSequence kSecondSequence = {sideband::address(4, 3), 0x0F021201, 0x81};
constexpr u32 kSequenceDone = 1;

constexpr u32 kClearedRegisters[] = {0x100, 0x104, 0x380, 0xC0, 0xC4, 0xC8, 0xCC, kControl};

constexpr tRegisterWrite kLinkSetup[] = {
    {0x580, 0x19044408}, {0x584, 0x80180808}, {0x588, 0x8}, {0x58C, 0x30006},    {0x444, 0},          {0x510, 0x100},
    {0x514, 0xFFFFFF14}, {0x538, 0x1B},       {0x538, 0},   {0x590, 0xBEBD1480}, {0x594, 0xBEC00101},
};

void waitForSideband(const tBridgeWindow& bridge, tStatus2& status) {
  pollUntil(sideband::kWait, status, [&] { return bridge.read32(kSidebandHandshake) & kSidebandReady; });
}

u32 readSideband(const tBridgeWindow& bridge, u32 address, tStatus2& status) {
  waitForSideband(bridge, status);
  if (status.isFatal()) return ~0u;
  const u32 value = sideband::read(bridge, address, status);
  bridge.write32(kSidebandHandshake, kSidebandAcknowledge);
  return value;
}

void runSequence(const tBridgeWindow& bridge, const tSidebandSequence& sequence, tStatus2& status) {
  waitForSideband(bridge, status);
  if (status.isFatal()) return;
  sideband::write(bridge, sequence.address, sequence.value);
  bridge.write32(kSidebandHandshake, kSidebandAcknowledge);
  pollUntil(sideband::kWait, status,
            [&] { return (readSideband(bridge, sequence.address, status) & sequence.readBackMask) == kSequenceDone; });
}

void setUpLink(const tBridgeWindow& bridge, tStatus2& status) {
  if ((bridge.read32(kLinkStatus) & kLinkUp) != kLinkUp) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;
  for (const auto& [offset, value] : kLinkSetup) bridge.write32(offset, value);
}

/// Keeps bits 19:16 and 11:0 of the identification, repeats the former in the two nibbles above, and sets bit 28.
constexpr u32 loadGeometry(u32 identification) {
  const u32 nibble = identification >> 16 & 0xF;
  return 1u << 28 | nibble << 24 | nibble << 20 | (identification & 0x000F0FFF);
}

void load(const tBridgeWindow& bridge, tStatus2& status) {
  if (status.isFatal()) return;
  bridge.write32(0x90, 5);
  bridge.write32(kLoadGeometry, loadGeometry(bridge.read32(kIdentification)));
  bridge.write32(0xB0, 0xA);
  bridge.write32(kControl, kStartLoad);
  pollUntil({.limit = 45_s, .pause = kYield}, status, [&] { return bridge.read32(kControl) & kLoadStateMask; });
}

}  // namespace

void rebootZorbel(bool simulated, iDevice& node, bool runFirstSequence, tStatus2& status) {
  if (simulated) return;
  tRegisterSpace space;
  space.map(node, kMappedLength, false, status);
  if (status.isFatal()) return;
  const tBridgeWindow bridge(space.getBase(), kMappedLength);

  if (status.getCode() == kHardwareTimeoutWarning &&
      (bridge.read32(kControl) & kLoadStateMask) != kLoadStateThatKeepsWarning) {
    releaseStatus2(status);
  }

  if (runFirstSequence) runSequence(bridge, kFirstSequence, status);
  runSequence(bridge, kSecondSequence, status);
  if (status.isFatal()) return;

  for (const u32 offset : kClearedRegisters) bridge.write32(offset, 0);
  setUpLink(bridge, status);
  load(bridge, status);
}

}  // namespace nQelPellam100
