/*
 * Assembles the whole board, from the bridge through the controller and storage to the module's
 * own devices. At the end it joins the two sides: the controller's analog input calls the module's
 * engine for each convert point and takes samples from the module's FIFO.
 */
#include "model/recipes/eskarel_board.h"

#include "model/accessories/port.h"
#include "model/controller/analog_input.h"
#include "model/modules/common_block.h"
#include "model/modules/eskarel/acquisition_engine.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "model/recipes/chips.h"
#include "model/recipes/storage.h"
#include "model/serial/spi_flash.h"

namespace model {

void buildEskarel(tBoard& board) {
  constexpr u32 kBase = kEskarelModuleBase;
  // The FIFO and the stream circuit must be given the same address, hence one constant for both.
  constexpr u32 kStreamCircuit = kBase + 0x4000;
  addBridge(board);
  addTimingController(board);
  addStorage(board, tStoreFamily::kResampling);

  // A second endpoint beside the controller's. The module's devices below are handed this one.
  tEndpoint& endpoint = board.add<tEndpoint>(kBase);
  board.add<tCommonBlock>(kBase, tModuleIdentity{0x3A228529, 0x23091423});
  board.add<tFlashControl>(kBase + 0x10);
  board.add<tClocking>(kBase + 0x100, endpoint, 4);
  board.add<tTemperatureSensors>(kBase + 0x200, endpoint, 3);
  board.add<tAccessoryPort>(endpoint, tAccessoryWiring{.link = 0xC00, .lines = 0xC20});

  tTableFifo& fifo = board.add<tTableFifo>(kBase + 0xB00, kStreamCircuit);
  tEskarelEngine& engine = board.add<tEskarelEngine>(kBase + 0x700, endpoint, fifo);
  // The callbacks hold references to devices, so the engine and the FIFO must live as long as the
  // analog input may call them.
  board.get<tAnalogInput>().connect({
      .convertPoint = [&engine] { return engine.convertPoint(); },
      .pop = [&fifo] { return fifo.pop(); },
      .circuit = &board.add<tStreamCircuit>(kStreamCircuit),
  });
}

}  // namespace model
