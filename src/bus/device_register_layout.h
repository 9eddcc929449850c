#pragma once

#include <array>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Where the instances of one kind of block lie, from the timing controller's base.
struct tBlockEntry {
  /// 0 or less: the module has no such block.
  i32 count = 0;
  u32 base = 0;
  u32 size = 0;
  u32 stride = 0;
  /// The register that a posting read uses, from the start of an instance.
  u32 statusRegisterOffset = 0;
  /// Handed to the mapped-IO factory; the bus does not read them.
  std::array<u32, 3> extra{};

  constexpr bool isPresent() const { return count > 0; }
  constexpr u32 offsetOf(u32 instance) const { return base + stride * instance; }
};

/// A module family's constant description of its timing controller. The bus builds the blocks; the mapped-IO windows
/// are the driver's.
struct tDeviceRegisterLayout {
  /// From the start of the BAR.
  u32 controllerOffset = 0x20000;
  u32 controllerLength = 0x20000;

  tBlockEntry analogInput;
  tBlockEntry analogOutput;
  tBlockEntry boardServices;
  tBlockEntry busInterface;
  tBlockEntry counter;
  tBlockEntry digitalInput;
  tBlockEntry digitalOutput;
  tBlockEntry endpoint;
  tBlockEntry genericTimer;
  tBlockEntry streamCircuit;
  tBlockEntry triggers;

  /// Entries 11 to 13, which each family uses in its own way.
  std::array<tBlockEntry, 3> mappedIO;
  /// Entry 14: the counters' stream circuits.
  tBlockEntry counterMappedIO;
};

/// Where the timing controller has its blocks, for the families that use them.
namespace nControllerBlocks {
inline constexpr tBlockEntry kAnalogInput{.count = 1, .base = 0x270, .size = 0x90, .statusRegisterOffset = 0x4};
inline constexpr tBlockEntry kAnalogOutput{.count = 1, .base = 0x400, .size = 0xAC, .statusRegisterOffset = 0x58};
inline constexpr tBlockEntry kBoardServices{.count = 1, .base = 0x0, .size = 0x7D, .statusRegisterOffset = 0x60};
inline constexpr tBlockEntry kBusInterface{.count = 1, .base = 0x0, .size = 0x88, .statusRegisterOffset = 0x70};
inline constexpr tBlockEntry kCounters{
    .count = 4, .base = 0x300, .size = 0x40, .stride = 0x40, .statusRegisterOffset = 0xC};
inline constexpr tBlockEntry kDigitalInput{.count = 1, .base = 0x530, .size = 0x80, .statusRegisterOffset = 0x4};
inline constexpr tBlockEntry kDigitalOutput{.count = 1, .base = 0x4AC, .size = 0x84, .statusRegisterOffset = 0x0};
inline constexpr tBlockEntry kEndpoint{.count = 1, .base = 0x0, .size = 0x2838, .statusRegisterOffset = 0x2200};
inline constexpr tBlockEntry kTriggers{.count = 1, .base = 0x0, .size = 0x107, .statusRegisterOffset = 0xDC};

/// Five of them, or seven on a module with analog output.
constexpr tBlockEntry streamCircuits(i32 count) {
  return {.count = count, .base = 0x4000, .size = 0x1000, .stride = 0x2000, .statusRegisterOffset = 0x800};
}
}  // namespace nControllerBlocks

}  // namespace nQelPellam100
