#pragma once

#include <optional>
#include <span>

#include "drivers/parts/module_accessory_blocks.h"
#include "drivers/routing/families.h"
#include "frame/caps/device_caps.h"
#include "frame/resource_names.h"

// What tells the families with resampling timing engines apart. Offsets count from the start of the module's FPGA, and
// interrupt bits are bit numbers in the module-wide status word.
namespace nQelVarnel100 {

/// Where the FPGA starts in the BAR.
inline constexpr u32 kEngineModuleBase = 0x20000;
/// Where the module-wide word is in the status block.
inline constexpr u32 kModuleWideWord = 0;

struct tEngineBases {
  u32 taskManager;
  u32 fifoAdapter;
};

/// Engines of which a task may take any one. Engines are numbered through the groups of a module: number n has status
/// word n + 1, DMA channel n and the stream circuit at 0x4000 + 0x2000 * n.
struct tEngineGroup {
  enum tDirection { kInput, kOutput };

  tDirection direction = kInput;
  std::span<const tEngineBases> engines;
  /// The first engine's stream circuit as user mode maps it. Some families map it 0x1000 higher than the driver does.
  u32 streamMappedIO;
  /// The kinds of error in the channel-error registers.
  std::span<const u32> errorIdentifiers;
  tResourceName channelsName = tResourceName::kChannelInterface;
  /// Tasks reserve by channel mask across the group; otherwise each holds one engine's channel primitive outright.
  bool reservesByChannel = false;
  /// Each channel primitive gets the status words from the group's first on, and picks its own.
  bool channelsGetAllWords = false;
};

/// The engines that the capability record gives a group: the first group has the module's timing-engine count, a
/// second one its output-engine count.
constexpr u32 engineCountOf(const tDeviceCaps& caps, size_t group) {
  return group == 0 ? caps.engineCount : caps.outputEngineCount;
}

/// Whether the capability record gives each group as many engines as the family has built it for. A driver refuses
/// any other count with kBadState, from its family's file.
bool engineCountsMatch(std::span<const tEngineGroup> groups, const tDeviceCaps& caps);

/// What the identification register of a model reads.
struct tModelIdentification {
  u16 productID;
  u32 identification;
};

/// One row of a family's publication. Each adds what the family has of its kind, and nothing when it has none.
struct tPublished {
  enum tKind : u8 {
    // Of the group whose place in the family is `index`, one pool over its engines.
    kTransfers,
    kStreamMappedIO,
    kTiming,
    kSinglePoints,
    kChannels,
    // Of the module.
    kDMAMappedIO,
    /// The EEPROM, then the storage's temperature sensor and calibration source.
    kStorage,
    kTEDSCommunicator,
    kTimebaseCal,
    kTEDSChannels,
    kInternalTransfer,
    kInternalStreamMappedIO,
    kAccessory,
    /// The part numbered `index` of what only the family publishes.
    kFamilyPools,
  };

  tKind kind;
  u8 index = 0;
};

struct tEngineFamily {
  enum tSensor { kSensorWithoutInterrupt, kSensor, k8676Sensor };
  enum tPLLTest { kNoPLLTest, kPLLFaults, kPLLFaultsAndSettling };

  /// The file word of the driver's errors.
  const char* source;
  std::span<const tModelIdentification> models;
  /// The bits of the identification that the self-test compares.
  u32 identificationMask = 0xFFFFFFFF;
  tPLLTest pllTest = kPLLFaults;
  tRoutingFamily routing;
  /// Of the module window.
  u32 statusRegisterOffset = 0;

  /// One or two.
  std::span<const tEngineGroup> groups;
  /// In the order in which the global pool sees them.
  std::span<const tPublished> publication;
  /// The bases of at most eight DSP synchronizers.
  std::span<const u32> synchronizers;

  tSensor sensor = kSensorWithoutInterrupt;
  u32 sensorInterrupt = 0;
  u32 pllInterrupt;
  u32 sharedFIFOInterrupt;
  /// Only for a set with a TEDS block.
  u32 tedsInterrupt = 0;

  /// With these come status push and the accessory manager.
  std::optional<tModuleAccessoryBlocks::tLayout> accessoryBlocks = {};
  /// A single-point controller for each engine; it needs the status push.
  bool singlePoint = false;
  /// A fifth stream circuit, for a stream that no engine paces.
  bool internalStreamCircuit = false;
  /// At close, before the channel primitives are taken down and not after.
  bool switchesPLLOffFirst = false;
};

}  // namespace nQelVarnel100
