/*
 * Builds one of four related modules that differ here only in their identity. After the shared
 * resampling recipe has run, it adds the accessory port, the coefficient ports and the front end,
 * and lets each table FIFO ask the front end which channel a lane carries.
 */
#include "model/recipes/kelvor.h"

#include <map>

#include "model/accessories/port.h"
#include "model/modules/resampling/kelvor_front_end.h"
#include "model/modules/resampling/shared_blocks.h"
#include "model/modules/resampling/table_fifo.h"
#include "model/recipes/resampling_module.h"

namespace model {

void buildKelvor(tBoard& board, u16 productID) {
  static const std::map<u16, u32> kModelCodes = {
      {0x3A14, 0x8514}, {0x3A15, 0x8517}, {0x3A19, 0x8521}, {0x3A1C, 0x8526}};
  static constexpr tEngineBases kEngines[] = {{0x900, 0xC00}, {0x980, 0xC80}, {0xA00, 0xD00}, {0xA80, 0xD80}};
  // Product 0x3A14 gives 0x3A148514. An ID missing from the map makes at() throw before anything
  // is added to the board.
  addResamplingModule(board, {.identity = {u32{productID} << 16 | kModelCodes.at(productID), 0x16081514},
                              .engines = kEngines,
                              .sharedResources = {0xB00, 5},
                              .clocking = {0x050, 3},
                              .sensors = {0x060, 2},
                              .powerSupply = 0xBA0});
  board.add<tAccessoryPort>(board.get<tEndpoint>(), tAccessoryWiring{0x80, 0xA0, 0, 0});
  for (u32 block = 0; block < 8; ++block) {
    board.add<tCoefficientPort>(kResamplingModuleBase + 0xF00 + 0x20 * block);
    // Each pass adds both ports of a block in turn, which keeps them adjacent by index. Block 3
    // has 0xF60 and 0xF6C, at indexes 6 and 7.
    board.add<tCoefficientPort>(kResamplingModuleBase + 0xF0C + 0x20 * block);
  }

  const tKelvorFrontEnd& frontEnd = board.add<tKelvorFrontEnd>(kResamplingModuleBase);
  for (u32 engine = 0; engine < std::size(kEngines); ++engine) {
    // The lane is looked up at each call, so later changes to the front end's lanes take effect.
    board.get<tTableFifo>(engine).channelOf = [&frontEnd](u32 lane) { return frontEnd.lanes.at(lane); };
  }
}

}  // namespace model
