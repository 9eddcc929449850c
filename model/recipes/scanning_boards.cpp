/*
 * Assembles whole scanning boards from a module description, a storage family and the side that
 * hosts the accessory connector. The named builders pass their constants to one common routine,
 * and two of them then add devices of their own at the module's base address.
 */
#include "model/recipes/scanning_boards.h"

#include "model/accessories/port.h"
#include "model/controller/endpoint.h"
#include "model/modules/scanning/pradis_devices.h"
#include "model/modules/teds/teds_engine.h"
#include "model/recipes/chips.h"
#include "model/recipes/storage.h"

namespace model {

void buildScanningBoard(tBoard& board, const tScanningModule& module, tStoreFamily store, tAccessoryHost accessory) {
  // The order counts: the storage attaches to windows of the bridge, and the module's endpoint
  // must follow the controller's, because the accessory port below picks endpoint 0 for the
  // controller and 1 for the module.
  addBridge(board);
  addTimingController(board);
  addScanningModule(board, module);
  addStorage(board, store);
  if (accessory == tAccessoryHost::kModule) {
    board.add<tAccessoryPort>(board.get<tEndpoint>(1), kScanningModuleAccessoryWiring);
  } else {
    board.add<tAccessoryPort>(board.get<tEndpoint>(0), kControllerAccessoryWiring);
  }
}

void buildBrisa(tBoard& board) {
  buildScanningBoard(board, kBrisaModule, tStoreFamily::kBrisa, tAccessoryHost::kModule);
}

void buildCorvo(tBoard& board) {
  buildScanningBoard(board, kCorvoModule, tStoreFamily::kCorvo, tAccessoryHost::kModule);
}

void buildDunmar(tBoard& board) {
  buildScanningBoard(board, kDunmarModule, tStoreFamily::kDunmar, tAccessoryHost::kTimingController);
}

void buildPradis(tBoard& board) {
  buildScanningBoard(board, kPradisModule, tStoreFamily::kPradis, tAccessoryHost::kTimingController);
  board.add<tPradisChannelTable>(kScanningModuleBase);
  board.add<tPradisSensor>(kScanningModuleBase);
}

void buildGorsk(tBoard& board) {
  buildScanningBoard(board, kGorskModule, tStoreFamily::kGorsk, tAccessoryHost::kTimingController);
  board.add<tOlderTEDSEngine>(kScanningModuleBase);
}

}  // namespace model
