#pragma once

#include <optional>
#include <span>

#include "model/modules/common_block.h"
#include "model/serial/store_image.h"

namespace model {

constexpr u32 kResamplingModuleBase = 0x20000;

// What an output engine plays comes from the resource library's stream, which is not modelled.
enum tEngineDirection { kInputEngine, kOutputEngine };

// Offsets count from the start of the module's FPGA.
struct tEngineBases {
  u32 taskManager;
  u32 fifoAdapter;
  tEngineDirection direction = kInputEngine;
};

// A block, and the number of its bit in the module-wide status word.
struct tInterruptingBlock {
  u32 base;
  u32 interruptBit;
};

// Where a family with resampling timing engines has the blocks that it shares with the others.
struct tResamplingModule {
  tModuleIdentity identity;
  tStoreFamily store = tStoreFamily::kResampling;
  // Engine n has status word n + 1, status-push channel n + 1 and the stream circuit at 0x4000 + 0x2000 * n.
  std::span<const tEngineBases> engines;
  // Those that follow the engines' own, for internal streams.
  u32 extraStreamCircuits = 0;
  u32 flashControl = 0x010;
  u32 channelErrors = 0x020;
  // Eight, unless nothing lies right behind the block.
  u32 channelErrorKinds = 8;
  tInterruptingBlock sharedResources;
  tInterruptingBlock clocking;
  tInterruptingBlock sensors;
  std::optional<tInterruptingBlock> teds = {};
  std::optional<u32> frequencyMeasurer = {};
  std::optional<u32> powerSupply = {};
};

// The bridge, the flash and those blocks; the family adds its front end. `board.get<tTaskManager>(n)`,
// `<tTableFifo>(n)` and `<tStreamCircuit>(n)` are engine n's.
void addResamplingModule(tBoard& board, const tResamplingModule& module);

}  // namespace model
