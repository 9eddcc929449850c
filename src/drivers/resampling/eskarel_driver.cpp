/*
 * Builds, publishes and takes down the parts of a module whose acquisition is timed by the
 * controller's analog input engine, while the PLL, FIFO and channel registers sit on the module.
 * createResources makes the register maps first, then the primitives over them, and last the links
 * that carry events to the notifier. createResourcePools and createRoutables hand out pointers to
 * those primitives, so they need a createResources that succeeded. destroyResources cuts the event
 * sources off before it frees what they point to, and frees the maps last.
 */
#include "drivers/resampling/eskarel_driver.h"

#include "drivers/parts/cal_accessory_set.h"
#include "drivers/parts/controller_input_notifier.h"
#include "drivers/parts/controller_routables.h"
#include "drivers/parts/module_accessory_blocks.h"
#include "drivers/pools/eeprom_pool.h"
#include "primitives/calibration/eskarel_sources.h"
#include "primitives/channels/eskarel_channel_config.h"
#include "primitives/fifo/eskarel_fifo_adapter.h"
#include "primitives/routing/input_routable.h"
#include "primitives/routing/register_routables.h"
#include "primitives/sensors/resampling_sensor.h"
#include "primitives/timing/eskarel_timing_controller.h"
#include "regmaps/controller/ai.h"
#include "regmaps/controller/triggers.h"
#include "regmaps/modules/eskarel/eskarel_set.h"
#include "regmaps/modules/interfaces/clocking_control.h"
#include "regmaps/modules/interfaces/flash_control.h"
#include "regmaps/modules/interfaces/temp_sensor_interface.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tEskarelDriver";
constexpr u16 kModelCode = 0x8529;

constexpr u32 kModuleBase = 0x38000;
constexpr tBlockEntry kModuleWindow{.base = kModuleBase, .size = 0x3010};
// 0x38000 + 0x4000 is 0x3C000, beyond the end of the module window at 0x38000 + 0x3010 = 0x3B010,
// so the stream circuit needs a block of its own.
constexpr u32 kStreamCircuitOffset = kModuleBase + 0x4000;

constexpr auto kAccessoryBlocks = tModuleAccessoryBlocks::layoutAt(0xC00, 0xC20, 0xC50);

// Bit numbers in the module's status word.
constexpr u32 kTemperatureInterrupt = 3;
constexpr u32 kPLLInterrupt = 4;

constexpr u32 kModulatorCount = tEskarelDacModulatorPrimitive::kCount;
constexpr u32 kPWMCount = tEskarelCalibrationPWMPrimitive::kCount;
// The last one is the modulators' common control.
constexpr u32 kCalibrationSourceCount = kModulatorCount + kPWMCount + 1;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares types that
// the owning members must be able to delete.
tEskarelDriver::tEskarelDriver() = default;
// Closing has to start here: once a base destructor runs, this class's members are gone and a
// virtual call no longer reaches its destroyResources.
tEskarelDriver::~tEskarelDriver() { closeForDestruction(); }

void tEskarelDriver::addRegisterLayouts(tStatus2& status) { chipset_.addLayout(kControllerInputLayout, status); }

// ---- Open

void tEskarelDriver::createResources(tStatus2& status) {
  createMaps(status);
  if (status.isFatal()) return;
  // storage_ must already exist from createEEPROM. It gets a bare pointer to the flash control and
  // a sensor that refers to *sensors_, which is why destroyResources drops storage_ before either
  // map.
  storage_->attachFlashControlAndSensor(flashControl_.get(), make<tResamplingVibrexTemperatureSensorPrimitive>(
                                                                 status, *sensors_, kTemperatureInterrupt, status));
  input_.connectToModule(kModuleClockedLines, /*releasesPins=*/false, status);
  tEskarelPLLPrimitive* const pll = createPLL(status);
  // pll may be null under an error, and the next call dereferences it.
  if (status.isFatal()) return;

  createTiming(*pll, status);
  createCalibrationSources(status);
  channels_ = make<tEskarelChannelConfigPrimitive>(status, module_->map.inputControl, caps_, status);
  endpoint_->createStatusPush(kContiguousMemory, status);
  if (status.isFatal()) return;

  // The notifier takes references to both primitives, so the check above must come first.
  notifier_ = make<tKRX9InputEventNotifierAdapter>(status, *timing_, *channels_);
  // PLL events travel from the PLL to timing_ and from there to the notifier. The far link is made
  // first, so the chain is complete when the PLL gets its observer.
  timing_->registerPLLObserver(notifier_.get(), status);
  pll->addObserver(timing_.get(), status);
  chipset_.addInterruptHandler(channels_.get(), kModuleStatusOffset, status);
  stream_.create(chipset_, streamCircuit_->map, notifier_.get(), kInputStreamMappedIO, kModuleBase, status);
  accessory_.bringUp(accessoryBlocks_->wiring(*endpoint_, kModuleStatusOffset), notifier_.get(), status);
}

void tEskarelDriver::createMaps(tStatus2& status) {
  endpoint_ = make<tModuleEndpoint>(status, chipset_, kModuleBase, kModuleStatusOffset, status);
  module_ = chipset_.createBlock<tEskarelModuleRegMaps>(kModuleWindow, status);
  streamCircuit_ = createStreamCircuit(chipset_, kStreamCircuitOffset, caps_->simulationWord, status);
  // The interfaces below are made over parts of module_->map, so the block must exist, and they
  // must be released before it.
  if (status.isFatal()) return;
  clocking_ = makeClockingControlRegMapInterface(module_->map.clockingControl, status);
  sensors_ = makeTempSensorInterfaceRegMapInterface(module_->map.tempSensor, status);
  flashControl_ = makeFlashControlRegMapInterface(module_->map.flashControl, status);
  accessoryBlocks_ = make<tModuleAccessoryBlocks>(status, chipset_, kModuleBase, kAccessoryBlocks, status);
}

tEskarelPLLPrimitive* tEskarelDriver::createPLL(tStatus2& status) {
  auto owned = make<tEskarelPLLPrimitive>(status, *clocking_, kPLLInterrupt, simulated_, status);
  tEskarelPLLPrimitive* const pll = owned.get();
  // pll_ is inherited; the concrete pointer is kept from before the move because createResources
  // passes it on to the timing controller.
  pll_ = std::move(owned);
  // A simulated module skips the initialization but still gets the interrupt handler.
  if (status.isNotFatal() && !simulated_) pll->initialize(kDefaultPLLSetting, kPLLSourceOnboard, status);
  chipset_.addInterruptHandler(pll, kModuleStatusOffset, status);
  return pll;
}

void tEskarelDriver::createTiming(tEskarelPLLPrimitive& pll, tStatus2& status) {
  tEskarelModuleRegMaps& maps = module_->map;
  input_.createEngine(status);
  fifo_ = make<tEskarelInputFIFOAdapterPrimitive>(status, maps.singleFifoAdapter, maps.inputControl,
                                                  streamCircuit_->window);
  chipset_.addInterruptHandler(fifo_.get(), kModuleStatusOffset, status);
  tAI* const analogInput = chipset_.bus().getAI(status);
  // Stops before *analogInput and *fifo_ are dereferenced, either of which may be missing after an
  // error.
  if (status.isFatal()) return;
  timing_ = input_.makeTiming<tEskarelInputTimingControllerPrimitive>(
      status, tEskarelTimingHardware{maps.inputControl, maps.inputTiming, *analogInput, *fifo_, pll});
  // The single-point controller is given timing_ as a bare pointer, so it is made after timing_
  // and destroyed before it.
  input_.createSinglePoint(streamCircuit_->map, timing_.get(), status);
}

void tEskarelDriver::createCalibrationSources(tStatus2& status) {
  tEskarelModuleRegMaps& maps = module_->map;
  // The order of the three steps below fixes the index of a source. createResourcePools publishes
  // that index as the source's number, and setCalibrationDuties finds the PWM outputs by it, so a
  // new source in between would shift both.
  calibrationSources_.reserveWithStatus(kCalibrationSourceCount, status, {kSource, __LINE__});
  for (u32 index = 0; index < kModulatorCount; ++index) {
    calibrationSources_.pushBack(make<tEskarelDacModulatorPrimitive>(status, maps.dacModulators, index), status,
                                 {kSource, __LINE__});
  }
  for (u32 index = 0; index < kPWMCount; ++index) {
    calibrationSources_.pushBack(make<tEskarelCalibrationPWMPrimitive>(status, maps.powerControl, index), status,
                                 {kSource, __LINE__});
  }
  calibrationSources_.pushBack(make<tEskarelDacModulatorsControlPrimitive>(status, maps.dacModulators), status,
                               {kSource, __LINE__});
}

void tEskarelDriver::createResourcePools(tStatus2& status) {
  stream_.addTo(resources_, status);
  resources_.addExclusive(tResourceName::kAITimingController, timing_.get(), status);
  resources_.addExclusive(tResourceName::kInputHWTSPControllerPrimitive, input_.getSinglePoint(), status);
  resources_.addExclusive(tResourceName::kChannelInterface, channels_.get(), status);
  // The vector is indexed up to the full count without a check, which holds after a
  // createCalibrationSources without errors.
  for (u32 number = 0; number < kCalibrationSourceCount; ++number) {
    resources_.addExclusive({tResourceName::kCalSource, number}, calibrationSources_[number], status);
  }
  addStoragePools(status);
  accessory_.addTo(resources_, status);
}

void tEskarelDriver::createRoutables(tStatus2& status) {
  auto* const input = addRoutable<tInputRoutable>(status, timing_.get());
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  // triggers is dereferenced next, so a failed lookup must end here.
  if (status.isFatal()) return;
  auto* const lines =
      addRoutable<tEskarelTriggersRoutable>(status, *triggers, deviceGUID_, module_->map.channelAux.routeMirror);
  createRoutingNode(tRoutingFamily::kEskarel, routablesWithoutPLL(chipset_, input, lines), lines, status);
}

// ---- Close

void tEskarelDriver::destroyResources(tStatus2& status) {
  // Also runs after an open that failed halfway, so members may be null; endpoint_ is the one
  // owner dereferenced here, hence its check. Storage goes first because its parts use
  // flashControl_ and sensors_.
  storage_.reset();
  accessory_.shutDown(status);
  // The chipset was given bare pointers to these three handlers, so they are removed while the
  // objects still live.
  chipset_.removeInterruptHandler(channels_.get(), status);
  chipset_.removeInterruptHandler(fifo_.get(), status);
  chipset_.removeInterruptHandler(pll_.get(), status);
  // The PLL has timing_ as its observer and goes before it.
  pll_.reset();
  // The stream was created over the stream circuit's map and with the notifier, so it is destroyed
  // before both.
  stream_.destroy(status);
  // Only now that change detection has stopped pushing into the pages.
  if (endpoint_) endpoint_->destroyStatusPush();

  // Users go before what they refer to: the notifier before channels_ and timing_, the
  // single-point controller before timing_, and timing_ before the FIFO.
  notifier_.reset();
  channels_.reset();
  calibrationSources_.clear();
  input_.destroySinglePoint();
  timing_.reset();
  fifo_.reset();
  input_.destroyEngine();

  // The maps go once no primitive is left over them, and module_ after the interfaces into its
  // map.
  accessoryBlocks_.reset();
  flashControl_.reset();
  sensors_.reset();
  clocking_.reset();
  streamCircuit_.reset();
  module_.reset();
  endpoint_.reset();
}

// ---- Control codes

void tEskarelDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  if (code == nDriverControl::kSetCalibrationDuties) return setCalibrationDuties({code, in, out}, status);
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the parent would serve kConfigurePLL
  tPXIe_VXDriver::control(code, in, out, status);
}

void tEskarelDriver::setCalibrationDuties(const tControlRequest& request, tStatus2& status) {
  // The count differs when the sources were not all made, and after destroyResources has cleared
  // them.
  if (request.in == nullptr || calibrationSources_.size() != kCalibrationSourceCount) {
    setTStatus2(status, kBadPointer, {kSource, __LINE__});
  }
  // All of them first, so that a short block sets none.
  u8 duties[kPWMCount] = {};
  for (u8& duty : duties) request.read(status, duty);
  for (u32 index = 0; index < kPWMCount && status.isNotFatal(); ++index) {
    // The PWM outputs follow the modulators, so duty 2 goes to source kModulatorCount + 2. A
    // failure ends the loop and leaves the earlier outputs at their new duties.
    calibrationSources_[kModulatorCount + index]->setValue(duties[index], status);
  }
}

void tEskarelDriver::controlHook70(tStatus2& status) {
  publishAccessorySet<tCalAccessorySet>({kSource, __LINE__}, status);
}

bool tEskarelDriver::selfTest(tStatus2& status) {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the parent would also test the PLL
  if (!tPXIe_VXDriver::selfTest(status)) return false;
  // A simulated module passes on the parent's test alone. Otherwise the common block is tested
  // only if the board services pass.
  return simulated_ || (testBoardServices(status) && testCommonBlock(caps_->productID(), kModelCode, status));
}

// Null until createMaps has made the module block, and again after destroyResources.
tQelCommonRegMap* tEskarelDriver::getCommonBlock() { return module_ ? &module_->map.common : nullptr; }

}  // namespace nQelVarnel100
