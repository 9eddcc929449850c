/*
 * Builds the module from the shared resampling recipe with four engines, then adds the accessory
 * port, raw stream, excitation, DSP blocks and analog board. The endpoint is fetched only after
 * the shared recipe has run.
 */
#include "model/recipes/lumbra.h"

#include "model/accessories/port.h"
#include "model/modules/resampling/lumbra_front_end.h"
#include "model/modules/resampling/raw_stream.h"
#include "model/recipes/resampling_module.h"

namespace model {

void buildLumbra(tBoard& board) {
  static constexpr tEngineBases kEngines[] = {{0x100, 0xC00}, {0x180, 0xC80}, {0x200, 0xD00}, {0x280, 0xD80}};
  // As in build8676, the recipe that adds a raw stream also asks for one extra stream circuit.
  addResamplingModule(board, {.identity = {0x3A428557, 0x16062318},
                              .engines = kEngines,
                              .extraStreamCircuits = 1,
                              .sharedResources = {0x500, 5},
                              .clocking = {0x050, 3},
                              .sensors = {0x040, 2},
                              .powerSupply = 0xBA0});
  tEndpoint& endpoint = board.get<tEndpoint>();
  board.add<tAccessoryPort>(endpoint, tAccessoryWiring{0x60, 0x80, 0, 0});
  board.add<tRawStream>(kResamplingModuleBase + 0xA00, endpoint, 10, 5);
  board.add<tLumbraExcitation>(kResamplingModuleBase + 0xA20);
  // The order of this list decides which index each block has on the board.
  for (const u32 base : {0xE80, 0xEA0, 0xEC0, 0xEE0}) board.add<tLumbraDsp>(kResamplingModuleBase + base);
  board.add<tLumbraAnalogBoard>(kResamplingModuleBase + 0xF00);
}

}  // namespace model
