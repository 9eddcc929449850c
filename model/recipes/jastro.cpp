/*
 * Builds the module by giving the shared resampling recipe its register offsets and then adding
 * the front end, the one device that this recipe adds itself.
 */
#include "model/recipes/jastro.h"

#include "model/modules/resampling/jastro_front_end.h"
#include "model/recipes/resampling_module.h"

namespace model {

void buildJastro(tBoard& board) {
  // The offsets equal those in buildFalun, but there both engines are marked kOutputEngine and
  // here neither is.
  static constexpr tEngineBases kEngines[] = {{0x180, 0x500}, {0x200, 0x580}};
  addResamplingModule(board, {.identity = {0x3A548673, 0x18082112},
                              .engines = kEngines,
                              .sharedResources = {0x380, 5},
                              .clocking = {0x120, 2},
                              .sensors = {0x3F0, 0},
                              .teds = tInterruptingBlock{0x080, 3},
                              .frequencyMeasurer = 0x3D0,
                              .powerSupply = 0x3C0});
  board.add<tJastroFrontEnd>(kResamplingModuleBase + 0x040);
}

}  // namespace model
