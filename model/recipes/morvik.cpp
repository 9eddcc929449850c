/*
 * Builds a module with two engines through the shared resampling recipe, then adds its accessory
 * port and two coefficient ports.
 */
#include "model/recipes/morvik.h"

#include "model/accessories/port.h"
#include "model/modules/resampling/shared_blocks.h"
#include "model/recipes/resampling_module.h"

namespace model {

void buildMorvik(tBoard& board) {
  static constexpr tEngineBases kEngines[] = {{0x400, 0x620}, {0x480, 0x650}};
  addResamplingModule(board, {.identity = {0x3A3D8553, 0x22060114},
                              .engines = kEngines,
                              .sharedResources = {0x500, 3},
                              .clocking = {0x120, 4},
                              .sensors = {0x570, 2},
                              .teds = tInterruptingBlock{0x080, 5}});
  board.add<tAccessoryPort>(board.get<tEndpoint>(), tAccessoryWiring{.link = 0x700, .lines = 0x800});
  // The port at 0x950 comes first and so has the lower index. The two lie 12 bytes apart, like
  // each pair in buildKelvor.
  for (const u32 port : {0x950, 0x95C}) board.add<tCoefficientPort>(kResamplingModuleBase + port);
}

}  // namespace model
