#include "drivers/pxie_8535/pxie_8535_driver.h"

#include "accessories/accessory_manager.h"
#include "bus/ports/config_io_port2_helper.h"
#include "bus/server/publication.h"
#include "drivers/base/block_checks.h"
#include "drivers/parts/controller_input_notifier.h"
#include "drivers/parts/controller_routables.h"
#include "drivers/parts/module_accessory_blocks.h"
#include "frame/device_codes.h"
#include "primitives/channels/pxie_8535_channel_config.h"
#include "primitives/clocks/vcxo_pll.h"
#include "primitives/fifo/pxie_8535_fifo_adapter.h"
#include "primitives/routing/input_routable.h"
#include "primitives/routing/register_routables.h"
#include "primitives/sensors/pxie_8535_sensor.h"
#include "primitives/timing/pxie_8535_timing_controller.h"
#include "regmaps/controller/krx9_brd_services.h"
#include "regmaps/controller/krx9_triggers.h"
#include "regmaps/controller/triggers.h"
#include "regmaps/modules/pxie8535_by_id/top.h"
#include "regmaps/modules/pxie8676_by_id/walking_bits.h"
#include "storage/content/content_map.h"

namespace nQelVarnel100 {
namespace {

using tDriver = tPXIe_8535Driver;

constexpr char kSource[] = "tPXIe_8535Driver";
constexpr u32 kModelCode = 0x8535;

constexpr u32 kModuleBase = 0x40000;
constexpr tBlockEntry kModuleWindow{.base = kModuleBase, .size = 0x20000};
constexpr u32 kStreamCircuitOffset = kModuleBase + 0x4000;

/// The mapping reaches on over the FPGA, which lies behind the timing controller.
constexpr tDeviceRegisterLayout kLayout = [] {
  tDeviceRegisterLayout layout = withDigitalIO(kControllerInputLayout);
  layout.controllerLength += kModuleWindow.size;
  layout.mappedIO[0].stride = 0;
  return layout;
}();

constexpr tModuleAccessoryBlocks::tLayout kAccessoryBlocks{
    .boardServices = {.base = 0x800, .size = 0x20, .statusRegisterOffset = 0xC},
    .digitalInput = {.base = 0x820, .size = 0x30, .statusRegisterOffset = 0x10},
    .digitalOutput = {.base = 0x850, .size = 0x10, .statusRegisterOffset = 0x0},
};

/// A window with a by-identifier map on it.
template <class tMap>
struct tIdBlock {
  tIdBlock(u8* origin, const tBlockEntry& entry, tStatus2& status)
      : window(origin + entry.base, entry.size, entry.statusRegisterOffset, status) {}

  tMappedRegisterBus window;
  tMap map{window};
};

}  // namespace

/// The driver works through the FPGA's map. The other two are for tools alone, and share no cache with the bus's own
/// maps of those blocks.
struct tDriver::tPublishedMaps {
  tPublishedMaps(u8* bar, tStatus2& status)
      : fpga(bar, kModuleWindow, status),
        boardServices(bar + kLayout.controllerOffset, kLayout.boardServices, status),
        triggers(bar + kLayout.controllerOffset, kLayout.triggers, status) {}

  tIdBlock<tPxie8535FpgaTopRegMap> fpga;
  tIdBlock<tKRX9BrdServicesRegMap> boardServices;
  tIdBlock<tKRX9TriggersRegMap> triggers;
};

tDriver::tPXIe_8535Driver() = default;
tDriver::~tPXIe_8535Driver() { closeForDestruction(); }

void tDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  if (status.isFatal()) return;
  if (code == kWriteFPGAImage) {
    writeFPGAImage(in, status);
  } else if (nRegisterAccess::isServerCode(code)) {
    bool handled = false;
    server_.handleRequest(code, handled, in, out, status);
  } else {
    tPXIe_VXDriver::control(code, in, out, status);
  }
}

void tDriver::addRegisterLayouts(tStatus2& status) { chipset_.addLayout(kLayout, status); }

u32 tDriver::getFPGAOldestCompatibleVersion(tStatus2& status) {
  return maps_ ? maps_->fpga.map.requiredRegs.reg004ArrayR[0].read(status) : 0;
}

u32 tDriver::getFPGAVersion(tStatus2& status) {
  if (!maps_) return 0;
  auto& identity = maps_->fpga.map.requiredRegs;
  const u32 increment = identity.reg00CArrayR[0].read(status);
  return identity.reg004ArrayR[1].read(status) + increment;
}

void tDriver::prepareForReboot(tStatus2& status) { setTStatus2(status, kUnsupportedOperation, {kSource, 379}); }

// An image write may have built it already.
void tDriver::createEEPROM(tStatus2& status) {
  if (!storage_) createStorage(tMemoryLayout::k8535, status);
}

void tDriver::createResources(tStatus2& status) {
  input_.connectToModule(kModuleClockedLines, /*releasesPins=*/false, status);
  createMaps(status);
  createTiming(status);
  createChannels(status);
  createNotifier(status);
  if (status.isFatal()) return;
  stream_.create(chipset_, streamCircuit_->map, notifier_.get(), kLayout.mappedIO[0], kModuleBase, status);
  storage_->attachTemperatureSensor(
      make<tPXIe_8535TemperatureSensorPrimitive>(status, maps_->fpga.map.tempSensorInterface, status));
  createAccessory(status);
  buildFlashStorage(status);
}

void tDriver::createMaps(tStatus2& status) {
  endpoint_ = make<tModuleEndpoint>(status, chipset_, kModuleBase, kModuleStatusOffset, status);
  streamCircuit_ = createStreamCircuit(chipset_, kStreamCircuitOffset, caps_->simulationWord, status);
  maps_ = make<tPublishedMaps>(status, chipset_.bus().getMappedBase(), status);
  if (status.isFatal()) return;
  registerInstances(maps_->fpga.map, server_, status);
  registerWithMarshal(maps_->boardServices.map, server_, status);
  registerWithMarshal(maps_->triggers.map, server_, status);
}

void tDriver::createTiming(tStatus2& status) {
  input_.createEngine(status);
  if (status.isFatal()) return;
  tPxie8535FpgaTopRegMap& fpga = maps_->fpga.map;
  fifo_ = make<tPXIe_8535FIFOAdapterPrimitive>(status, fpga.fifoAdapter, streamCircuit_->window);
  chipset_.addInterruptHandler(fifo_.get(), kModuleStatusOffset, status);
  pll_ = make<tOnboardVCXO_PLLPrimitive>(status, fpga.clockingControl, status);
  if (status.isFatal()) return;
  pll_->initialize(status);
  chipset_.addInterruptHandler(pll_.get(), kModuleStatusOffset, status);

  timing_ = input_.makeTiming<tPXIe_8535InputTimingControllerPrimitive>(status, fpga.timingEngine, fpga.clockAndReset,
                                                                        *fifo_, *pll_);
  input_.createSinglePoint(streamCircuit_->map, timing_.get(), status);
}

void tDriver::createChannels(tStatus2& status) {
  if (status.isFatal()) return;
  tPxie8535FpgaTopRegMap& fpga = maps_->fpga.map;
  channels_ = make<tPXIe_8535ChannelConfigPrimitive>(status, *fifo_, fpga.frontEndControl, fpga.dsp);
  if (status.isFatal()) return;
  channels_->resetFrontEnd(status);
  channels_->writeChannelModeMasks(status);
}

void tDriver::createNotifier(tStatus2& status) {
  if (status.isFatal()) return;
  notifier_ = make<tPXIe_8535EventNotifierAdapter>(status, *timing_, *channels_);
  reservers_ = make<tSimpleReserverList>(status);
  if (status.isFatal()) return;
  timing_->registerPLLObserver(notifier_.get(), status);
  pll_->addObserver(timing_.get(), status);
  reservers_->add(notifier_.get(), status);
}

// Unlike the other families, this one watches its accessory neither by interrupt nor on the checking thread.
void tDriver::createAccessory(tStatus2& status) {
  constexpr u32 kAnyPages = 0;
  accessoryBlocks_ = make<tModuleAccessoryBlocks>(status, chipset_, kModuleBase, kAccessoryBlocks, status);
  endpoint_->createStatusPush(kAnyPages, status);
  if (status.isFatal()) return;
  accessory_.createManager(accessoryBlocks_->wiring(*endpoint_, kModuleStatusOffset), reservers_.get(), status);
  if (status.isFatal()) return;
  accessory_.getManager()->armChangeDetection(status);
  pulseAccessoryControlLine(*accessory_.getManager(), status);
}

void tDriver::buildFlashStorage(tStatus2& status) {
  // Without a device the storage status holds the reason, and becomes the load failure.
  if (iEEPROMDevice* const device = storage_->getDevice()) {
    flash_.build(tFlashStorage::tLayout::k8535, *device, server_, status);
  }
}

void tDriver::createResourcePools(tStatus2& status) {
  stream_.addTo(resources_, status);
  resources_.addExclusive(tResourceName::kAITimingController, timing_.get(), status);
  resources_.addExclusive(tResourceName::kInputHWTSPControllerPrimitive, input_.getSinglePoint(), status);
  resources_.addExclusive(tResourceName::kChannelInterface, channels_.get(), status);
  addStoragePools(status);
}

void tDriver::createRoutables(tStatus2& status) {
  auto* const input = addRoutable<tInputRoutable>(status, timing_.get());
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  if (status.isFatal()) return;
  auto* const lines = addRoutable<tFilteredTriggersRoutable>(status, *triggers, deviceGUID_);
  createRoutingNode(tRoutingFamily::kPXIe_8535, routablesWithoutPLL(chipset_, input, lines), lines, status);
}

void tDriver::destroyResources(tStatus2& status) {
  flash_.releaseWindow();
  accessory_.shutDown(status);
  reservers_.reset();
  stream_.destroy(status);

  notifier_.reset();
  channels_.reset();
  input_.destroySinglePoint();
  if (endpoint_) endpoint_->destroyStatusPush();

  chipset_.removeInterruptHandler(pll_.get(), status);
  if (pll_) runMerged(status, [&](tStatus2& step) { pll_->removeAllObservers(step); });
  pll_.reset();
  timing_.reset();
  chipset_.removeInterruptHandler(fifo_.get(), status);
  fifo_.reset();
  input_.destroyEngine();

  server_.reset(status);
  maps_.reset();
  accessoryBlocks_.reset();
  streamCircuit_.reset();
  endpoint_.reset();
  flash_.deleteMaps();
  storage_.reset();
}

bool tDriver::selfTest(tStatus2& status) {
  if (!tPXIe_VXDriver::selfTest(status)) return false;
  if (simulated_) return true;
  if (!testBoardServices(status) || !maps_) return false;

  maps_->fpga.map.refreshAll(status);
  auto& required = maps_->fpga.map.requiredRegs;
  return required.identity.getModelCode() == kModelCode && required.identity.getProductId() == caps_->productID() &&
         testScratchRegisterWalkingBits(required.scratch[0], status);
}

void tDriver::writeFPGAImage(iControlParameterBlock* in, tStatus2& status) {
  if (!require(in != nullptr, {kSource, __LINE__}, status)) return;
  if (!storage_) reachFlashWhileClosed(status);

  // A copy, so that what is written is what was checked.
  tSequence<u8> image;
  image.assign(bytesOf(*in, 0, in->getBufferSize(status), status));
  reportFailure(image, status, {kSource, __LINE__});
  if (status.isFatal()) return;
  if (!skipsVersionCheck() && !isSignedForThisModule(image, status)) {
    setTStatus2(status, kImageSignatureMismatch, {kSource, 1320});
  }
  if (status.isFatal()) return;

  tConfigIOPort2Helper port(*chipset_.bus().getBridgeWindow(), status);
  port.prepare(status);
  programFPGAFlash(image, status);
  port.configure(status);
}

// What is built here also serves the next open, so it is not kept when it is incomplete for want of memory.
void tDriver::reachFlashWhileClosed(tStatus2& status) {
  if (!chipset_.hasBus()) createBus(status);
  createEEPROM(status);
  if (storageStatus_ == kMemoryFull || storageStatus_ == kOutOfMemory) {
    setTStatus2(status, std::exchange(storageStatus_, kSuccess), {kSource, __LINE__});
    storage_.reset();
  }
}

bool tDriver::isSignedForThisModule(std::span<const u8> image, tStatus2& status) const {
  const iEEPROMContentMap* const contents = storage_->getContentMap();
  if (contents == nullptr || image.size() < sizeof(u32)) return false;
  u32 signature = contents->getLayoutWord(status);
  return std::ranges::equal(image.last(sizeof signature), storedBytesOf(signature));
}

}  // namespace nQelVarnel100
