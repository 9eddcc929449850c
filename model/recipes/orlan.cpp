/*
 * Builds either of two modules that differ here only in their identity. The shared resampling
 * recipe comes first, as the accessory port and the mode controls need the endpoint fetched after
 * it.
 */
#include "model/recipes/orlan.h"

#include "model/accessories/port.h"
#include "model/modules/resampling/orlan_front_end.h"
#include "model/recipes/resampling_module.h"

namespace model {

void buildOrlan(tBoard& board, u16 productID) {
  static constexpr tEngineBases kEngines[] = {{0xA00, 0xE80}, {0xA80, 0xF00}, {0xB00, 0xF80}};
  // Any product ID but 0x3A67 gets the second identity.
  addResamplingModule(board, {.identity = {productID == 0x3A67 ? 0x3A678684u : 0x3A688687u, 0x16082613},
                              .engines = kEngines,
                              .channelErrors = 0x080,
                              .sharedResources = {0xD00, 7},
                              .clocking = {0x040, 4},
                              .sensors = {0x020, 2},
                              .teds = tInterruptingBlock{0x200, 5},
                              .powerSupply = 0x060});
  tEndpoint& endpoint = board.get<tEndpoint>();
  board.add<tAccessoryPort>(endpoint, tAccessoryWiring{.link = 0x2A0, .lines = 0x2C0});
  board.add<tOrlanFrontEnd>(kResamplingModuleBase + 0x100);
  // One mode control for each engine, added in engine order so that the indexes agree. Engine 2
  // has the base offset 0x320 and 11 as its last argument.
  for (u32 n = 0; n < std::size(kEngines); ++n) {
    board.add<tOrlanModeControl>(kResamplingModuleBase + 0x300 + 0x10 * n, endpoint, 9 + n);
  }
}

}  // namespace model
