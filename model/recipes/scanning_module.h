#pragma once

#include "model/modules/common_block.h"

// The module FPGAs of the scanning families.
namespace model {

constexpr u32 kScanningModuleBase = 0x38000;
constexpr u32 kScanningStreamCircuitBase = 0x3C000;

struct tScanningModule {
  tModuleIdentity identity;
  u32 scanCapacity;
  bool hasChannelGroups = false;
  bool hasTimingEngine = false;
};

constexpr tScanningModule kBrisaModule = {{0x3A478562, 0x10021116}, 42, true};
constexpr tScanningModule kCorvoModule = {{0x3A4B8564, 0x12010513}, 20};
constexpr tScanningModule kDunmarModule = {{0x3A118512, 0x10031114}, 8};
constexpr tScanningModule kPradisModule = {{0x3A268532, 0x17030210}, 8};
constexpr tScanningModule kGorskModule = {{0x3A358546, 0x10111515}, 8, false, true};

// The module's endpoint, common block, FIFO, channel interface and stream circuit, clocked by the timing controller's
// analog input unless it has an engine of its own. It follows the controller, so its endpoint is the board's second.
void addScanningModule(tBoard& board, const tScanningModule& module);

}  // namespace model
