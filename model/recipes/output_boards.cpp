/*
 * Builds two boards from the bridge, the controller and storage, with the accessory port wired to
 * the controller's endpoint.
 */
#include "model/recipes/output_boards.h"

#include "model/accessories/port.h"
#include "model/controller/static_outputs.h"
#include "model/modules/ilvar/cpld.h"
#include "model/recipes/chips.h"
#include "model/recipes/storage.h"

namespace model {

void buildIlvar(tBoard& board) {
  addBridge(board);
  // Two circuits more than the default, which puts the last at 0x30000.
  addTimingController(board, 7);
  addStorage(board, tStoreFamily::kIlvar);
  board.add<tIlvarCpld>();
  board.add<tAccessoryPort>(board.get<tEndpoint>(), kControllerAccessoryWiring);
}

void buildQuarro(tBoard& board) {
  addBridge(board);
  addTimingController(board);
  addStorage(board, tStoreFamily::kQuarro);
  board.add<tStaticOutputs>(kControllerBase);
  board.add<tAccessoryPort>(board.get<tEndpoint>(), kControllerAccessoryWiring);
}

}  // namespace model
