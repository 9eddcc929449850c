#include "drivers/scanning/scanning_driver.h"

#include "drivers/parts/controller_input_notifier.h"
#include "drivers/parts/controller_routables.h"
#include "drivers/parts/module_accessory_blocks.h"
#include "primitives/channels/scanning/channel_interface.h"
#include "primitives/fifo/ai_fifo_adapter.h"
#include "primitives/routing/input_routable.h"
#include "primitives/routing/register_routables.h"
#include "regmaps/controller/triggers.h"

namespace nQelVarnel100 {
namespace {

constexpr u32 kModuleWindowSize = 0x3010;

constexpr auto kAccessoryBlocks = tModuleAccessoryBlocks::layoutAt(0x400, 0x500, 0x540);

constexpr tModuleLine kModuleLines[] = {{5, 0x27}};

}  // namespace

tScanningDriver::tScanningDriver(const tScanningFamily& family) : family_(family) {}
tScanningDriver::~tScanningDriver() = default;

void tScanningDriver::addRegisterLayouts(tStatus2& status) {
  chipset_.addLayout(family_.accessoryOnModule ? kScanningLayout : kScanningLayoutWithDigitalIO, status);
}

void tScanningDriver::createResources(tStatus2& status) {
  input_.connectToModule(kModuleLines, /*releasesPins=*/!family_.accessoryOnModule, status);
  endpoint_ = make<tModuleEndpoint>(status, chipset_, kScanningModuleBase, kModuleStatusOffset, status);
  streamCircuit_ = createStreamCircuit(chipset_, kScanningStreamCircuitOffset, caps_->simulationWord, status);
  tAiFifoAdapterRegs* const fifoRegisters = createModuleMaps(
      {.base = kScanningModuleBase, .size = kModuleWindowSize, .statusRegisterOffset = family_.statusRegisterOffset},
      status);
  if (status.isFatal()) return;

  createTiming(*fifoRegisters, status);
  channels_ = createChannelInterface(status);
  const tAccessoryWiring wiring = createAccessoryWiring(status);
  if (status.isFatal()) return;

  notifier_ = make<tKRX9InputEventNotifierAdapter>(status, *timing_, *channels_);
  timing_->registerPLLObserver(notifier_.get(), status);
  chipset_.addInterruptHandler(channels_.get(), kModuleStatusOffset, status);
  stream_.create(chipset_, streamCircuit_->map, notifier_.get(), kInputStreamMappedIO, kScanningModuleBase, status);

  accessory_.createManager(wiring, notifier_.get(), status);
  if (status.isNotFatal()) prepareModule(status);
  accessory_.start(status);
  accessory_.registerWithThread(status);
}

void tScanningDriver::createTiming(tAiFifoAdapterRegs& fifoRegisters, tStatus2& status) {
  input_.createEngine(status);
  fifo_ = make<tAI_FIFOAdapterPrimitive>(status, fifoRegisters, streamCircuit_->window);
  chipset_.addInterruptHandler(fifo_.get(), kModuleStatusOffset, status);
  if (status.isFatal()) return;
  timing_ = input_.makeTiming<tKRX9InputTimingControllerPrimitive>(status, *fifo_, chipset_.getPLL());
  input_.createSinglePoint(streamCircuit_->map, timing_.get(), status);
}

tAccessoryWiring tScanningDriver::createAccessoryWiring(tStatus2& status) {
  if (!family_.accessoryOnModule) return tAccessoryWiring::onTimingController(chipset_, status);
  accessoryBlocks_ = make<tModuleAccessoryBlocks>(status, chipset_, kScanningModuleBase, kAccessoryBlocks, status);
  endpoint_->createStatusPush(kContiguousMemory, status);
  return status.isFatal() ? tAccessoryWiring{} : accessoryBlocks_->wiring(*endpoint_, kModuleStatusOffset);
}

void tScanningDriver::createResourcePools(tStatus2& status) {
  stream_.addTo(resources_, status);
  resources_.addExclusive(tResourceName::kAITimingController, timing_.get(), status);
  resources_.addExclusive(tResourceName::kInputHWTSPControllerPrimitive, input_.getSinglePoint(), status);
  addChannelPool(channels_.get(), status);
  addStoragePools(status);
  accessory_.addTo(resources_, status);
}

void tScanningDriver::createRoutables(tStatus2& status) {
  auto* const input = addRoutable<tInputRoutable>(status, timing_.get());
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  if (status.isFatal()) return;
  auto* const lines = addRoutable<tFilteredTriggersRoutable>(status, *triggers, deviceGUID_);
  if (status.isFatal()) return;
  if (family_.refusesForbiddenRoute) lines->refuseForbiddenRoute();
  createRoutingNode(family_.routing, routablesWithPLL(chipset_, input, lines), lines, status);
}

void tScanningDriver::destroyResources(tStatus2& callersStatus) {
  tStatus2 dropped;
  tStatus2& status = family_.teardownReports == tScanningFamily::kNoFailure ? dropped : callersStatus;
  releaseStorageAt(tScanningFamily::kFirst);
  accessory_.shutDown(status);
  if (family_.releasesSinglePointFirst) input_.destroySinglePoint();
  stream_.destroy(family_.teardownReports == tScanningFamily::kEveryFailure ? status : dropped);
  releaseStorageAt(tScanningFamily::kBeforeChannels);

  chipset_.removeInterruptHandler(channels_.get(), status);
  notifier_.reset();
  if (endpoint_) endpoint_->destroyStatusPush();
  accessoryBlocks_.reset();
  channels_.reset();
  releaseStorageAt(tScanningFamily::kAfterChannels);

  input_.destroySinglePoint();
  timing_.reset();
  chipset_.removeInterruptHandler(fifo_.get(), status);
  fifo_.reset();
  input_.destroyEngine();
  destroyModuleMaps();
  streamCircuit_.reset();
  endpoint_.reset();
  releaseStorageAt(tScanningFamily::kLast);
}

void tScanningDriver::releaseStorageAt(tScanningFamily::tStorageRelease step) {
  if (step == family_.storageRelease) storage_.reset();
}

bool tScanningDriver::selfTest(tStatus2& status) {
  if (!tPXIe_VXDriver::selfTest(status)) return false;
  return simulated_ || (testBoardServices(status) && testCommonBlock(caps_->productID(), family_.modelCode, status));
}

}  // namespace nQelVarnel100
