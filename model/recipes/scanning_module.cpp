#include "model/recipes/scanning_module.h"

#include "model/modules/scanning/brisa_front_end.h"
#include "model/modules/scanning/channel_interface.h"

namespace model {

void addScanningModule(tBoard& board, const tScanningModule& module) {
  tEndpoint& endpoint = board.add<tEndpoint>(kScanningModuleBase);
  board.add<tCommonBlock>(kScanningModuleBase, module.identity);
  board.add<tChannelInterface>(endpoint, board.add<tScanFifo>(endpoint), module.scanCapacity);
  if (module.hasChannelGroups) board.add<tBrisaFrontEnd>(kScanningModuleBase);
}

}  // namespace model
