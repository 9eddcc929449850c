/*
 * Builds two kinds of dynamic signal module. Each function hands the shared resampling recipe a
 * table of register offsets, then adds the devices particular to its module. The shared recipe has
 * to run first, because the later steps look up what it put on the board.
 */
#include "model/recipes/dynamic_signal.h"

#include "model/modules/resampling/falun_cal_input.h"
#include "model/modules/resampling/pure_tone.h"
#include "model/modules/resampling/pxie_8676_front_end.h"
#include "model/modules/resampling/raw_stream.h"
#include "model/recipes/resampling_module.h"

namespace model {
namespace {

constexpr u32 kBase = kResamplingModuleBase;

// The later products are assumed to run the 8682's image, as the first 8694 does.
u32 identificationOf(u32 productID) {
  // The upper half repeats the product ID and the lower half holds the model's digits: 0x3A58
  // gives 0x3A588676. Any other ID gets the last value, so its upper half need not match the ID
  // passed in.
  return productID == 0x3A58 ? 0x3A588676 : productID == 0x3A5E ? 0x3A5E8679 : 0x3A618682;
}

}  // namespace

void buildFalun(tBoard& board) {
  static constexpr tEngineBases kEngines[] = {{0x180, 0x500, kOutputEngine}, {0x200, 0x580, kOutputEngine}};
  // C++ requires these fields in the order of their declaration, and one left out takes its
  // default.
  addResamplingModule(board, {.identity = {0x3A538671, 0x15021601},
                              .engines = kEngines,
                              .sharedResources = {0x300, 4},
                              .clocking = {0x120, 2},
                              .sensors = {0x3F0, 0},
                              .frequencyMeasurer = 0x3D0,
                              .powerSupply = 0x3C0});
  // The calibration input is tied to the second table FIFO, so the order of kEngines matters here.
  board.add<tFalunCalInput>(kBase + 0x040, board.get<tTableFifo>(1));
}

void build8676(tBoard& board, u32 productID) {
  // Input engines come first and output engines after them. Callers count on these positions, so a
  // new engine belongs at the end.
  static constexpr tEngineBases kEngines[] = {
      {0x800, 0xC00}, {0x880, 0xC80}, {0x900, 0xD80, kOutputEngine}, {0x980, 0xE00, kOutputEngine}};
  addResamplingModule(board, {.identity = {identificationOf(productID), 0x22051809},
                              .store = tStoreFamily::kLargeResampling,
                              .engines = kEngines,
                              .extraStreamCircuits = 1,
                              .channelErrors = 0x080,
                              .channelErrorKinds = 9,
                              .sharedResources = {0xB00, 5},
                              .clocking = {0x040, 2},
                              .sensors = {0x020, 0},
                              .teds = tInterruptingBlock{0x200, 3},
                              .frequencyMeasurer = 0x2A0,
                              .powerSupply = 0x060});
  tEndpoint& endpoint = board.get<tEndpoint>();
  board.add<tPXIe8676FrontEnd>(kBase + 0x100);
  board.add<tRawStream>(kBase + 0x4A0, endpoint, 0, 7);
  // Output 0 has its task manager at 0x1000 with 10 as the last argument, and its generator at
  // 0x1100. Output 1 has them at 0x1080 with 12, and at 0x1400.
  for (u32 output = 0; output < 2; ++output) {
    board.add<tPureToneTaskManager>(kBase + 0x1000 + 0x80 * output, endpoint, 10 + 2 * output);
    board.add<tPureToneGenerator>(kBase + 0x1100 + 0x300 * output);
  }
}

}  // namespace model
