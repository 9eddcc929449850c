/*
 * Assembles the whole module: bridge, controller and storage, then the devices at the module's
 * base. The controller's analog input is finally connected to the module's engine, which supplies
 * convert points, and to its FIFO, which supplies samples.
 */
#include "model/recipes/pxie_8535.h"

#include "model/accessories/port.h"
#include "model/controller/analog_input.h"
#include "model/modules/pxie_8535/engine.h"
#include "model/modules/pxie_8535/front_end.h"
#include "model/modules/pxie_8535/required_registers.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/table_fifo.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "model/recipes/chips.h"
#include "model/recipes/storage.h"

namespace model {
namespace {

// Where the tools' map of the accessory link has its control and its busy flag. The link itself answers elsewhere.
class tSpareLinkRegisters : public tDevice {
 public:
  // Plain storage at module offsets 0x814 and 0x818, given the base used below. Nothing in this
  // class reacts to what they hold.
  tSpareLinkRegisters(tBoard& board, u32 base) : tDevice(board, base) {
    storage(0x14, control_);
    storage(0x18, busy_);
  }

 private:
  u8 control_ = 0;
  u8 busy_ = 0;
};

}  // namespace

void build8535(tBoard& board) {
  constexpr u32 kBase = k8535ModuleBase;
  constexpr u32 kStreamCircuitBase = kBase + 0x4000;
  addBridge(board);
  addTimingController(board);
  tStoreContents contents(tStoreFamily::k8535);
  // The signature has to be in the contents before addStorage receives them.
  contents.layoutWord = k8535ImageSignature;
  addStorage(board, contents);

  tEndpoint& endpoint = board.add<tEndpoint>(kBase);
  board.add<tRequiredRegisters>(kBase);
  auto& clocking = board.add<tClocking>(kBase + 0x100, endpoint, 3);
  auto& fifo = board.add<tTableFifo>(kBase + 0x300, kStreamCircuitBase, tTableFifo::k8535);
  // The front end is added inside this call, so it exists before the engine that uses it. Clocking
  // and the FIFO are already on the board.
  auto& engine = board.add<t8535Engine>(endpoint, clocking, board.add<t8535FrontEnd>(kBase), fifo);
  board.add<tTemperatureSensors>(kBase + 0xA00, endpoint, 0);
  board.add<tAccessoryPort>(endpoint, tAccessoryWiring{0x800, 0x820, 0, 0});
  board.add<tSpareLinkRegisters>(kBase + 0x800);
  // The callbacks refer to the engine and the FIFO, which must outlive them. The circuit's address
  // is the one the FIFO was given.
  board.get<tAnalogInput>().connect({
      .convertPoint = [&engine] { return engine.convertPoint(); },
      .pop = [&fifo] { return fifo.pop(); },
      .circuit = &board.add<tStreamCircuit>(kStreamCircuitBase),
  });
}

}  // namespace model
