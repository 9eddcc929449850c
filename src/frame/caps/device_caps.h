#pragma once

#include <qel/hrt/version.h>

#include <array>
#include <span>

#include "frame/physical_value.h"

namespace nQelPellam100 {

/// The PCI device identifier of the bridge chip, the low half of every module's device identifier.
inline constexpr u32 kBridgeDeviceID = 0x9E5B;

constexpr u32 deviceIDOf(u32 productID) { return productID << 16 | kBridgeDeviceID; }

/// What a module's timing controller offers besides its engines.
struct tTimingDescription {
  static constexpr u32 kFrequencyOutput = 1 << 16;

  u32 counterCount;
  u32 streamCircuitSize;
  u16 counterParameter;
  u32 mask;

  constexpr bool hasFrequencyOutput() const { return (mask & kFrequencyOutput) != 0; }
};

struct tFPGACaps {
  u32 expectedVersion = 0;
  u32 rebootMinimumVersion = 0;        // below it, a reset may not reboot the bridge chip
  const char* sharedWith = nullptr;    // the model whose image this one runs
  bool check = true;                   // false for a module without an FPGA
  bool keepPLLSettingOnReset = false;  // a soft reset saves the PLL setting and restores it
  bool rebootOption = false;           // the reboot runs its first sequence
};

/// One input range of a front end, with what selects it.
struct tRangeCaps {
  tPhysicalRange range;
  u8 code;  // the gain code of a scan-list entry, or the range index of a channel word
  u16 flag;
};

/// Everything that the drivers know about one model. A count of 0 means that the model has none.
struct tDeviceCaps {
  const char* modelName = nullptr;
  u32 deviceID = 0;
  const char* driverClass = nullptr;  // qualified name of the class that serves it
  std::array<char, 4> chipTag = {'k', 'r', 'x', '9'};
  std::array<char, 8> familyCode = {' ', ' ', 'r', 'q', 'p', 'x', 'v', 'x'};
  std::array<u8, 4> familyFlags = {1, 1, 0, 0};
  u32 familyNumber = 0;
  const char* helpTopic = nullptr;
  tSSVersion version = {};

  bool hasPLL = false;  // the driver base exposes the timing controller's PLL
  const tTimingDescription* timing = nullptr;
  tFPGACaps fpga;

  // Input.
  u32 channelCount = 0;
  u32 firstGroupChannelCount = 0;
  u32 engineCount = 0;
  u32 channelsPerEngine = 0;
  u32 adcBankCount = 0;
  u32 laneCount = 0;
  u32 tedsChannelCount = 0;
  u32 eventNotifierCapacity = 0;
  std::span<const tRangeCaps> intervals;  // of a scanning front end
  std::span<const tRangeCaps> ranges;     // of a resampling front end
  u32 simulationWord = 0xFFC;             // what a simulated device's input stream circuits report as their size

  // Output.
  u32 outputCount = 0;
  u32 outputEngineCount = 0;
  u32 outputSampleBytes = 0;
  u32 outputFIFODepth = 0;
  u16 transferWord = 0;  // goes into the output transfer descriptors
  u32 kindWord = 0;      // assumed value

  // Non-volatile storage.
  u32 storageBytes = 0;
  bool hasSecondCalibration = false;
  bool hasCRCSections = false;
  u32 layoutWord = 0;  // assumed value: the device-specific node is found by walking the tree

  constexpr u16 productID() const { return static_cast<u16>(deviceID >> 16); }
  constexpr bool hasTriggerFilter() const { return timing != nullptr; }
  constexpr u32 outputSimulationWord() const { return outputSampleBytes * outputFIFODepth; }
};

}  // namespace nQelPellam100
