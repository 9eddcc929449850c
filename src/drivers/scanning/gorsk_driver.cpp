#include "drivers/scanning/gorsk_driver.h"

#include "accessories/front_ends/rm61827_primitive.h"
#include "drivers/parts/controller_routables.h"
#include "drivers/parts/event_notifier.h"
#include "drivers/parts/input_single_point.h"
#include "drivers/scanning/scanning_driver.h"
#include "primitives/channels/scanning/gorsk_channel_interface.h"
#include "primitives/engines/older_engine.h"
#include "primitives/fifo/ai_fifo_adapter.h"
#include "primitives/routing/engine_routable.h"
#include "primitives/routing/register_routables.h"
#include "regmaps/controller/triggers.h"
#include "regmaps/modules/gorsk/gorsk_set.h"

namespace nQelVarnel100 {
namespace {

constexpr tBlockEntry kModuleWindow{.base = kScanningModuleBase, .size = 0x8000};
constexpr u32 kEngineStatusOffset = kModuleStatusOffset + 2;
constexpr u32 kSinglePointPushChannel = 1;

/// The six lines between the trigger block and the module's engine.
constexpr tBits kEngineLines{5, 0};
constexpr u32 kAllEngineLines = 0x3F;

// The 8548 runs the 8546's FPGA image, so both identify themselves as that.
constexpr u16 kImageProductID = 0x3A35;
constexpr u16 kImageModelCode = 0x8546;

/// The LEDs of the accessory, which any number of tasks may set.
class tGorskAccessoryLEDSet final : public tAccessorySet {
 public:
  tGorskAccessoryLEDSet(iAccCommunicator& communicator, bool simulated, tStatus2& status)
      : tAccessorySet(communicator, simulated), map_(link, status), primitive_(map_, status) {
    resources.addUnreserved<iAccessoryPrimitive>(tResourceName::kPXIe_VX_AccessoryLED, &primitive_, status);
  }

 private:
  tRM61827RegMap map_;
  tRM61827AccessoryPrimitive primitive_;
};

}  // namespace

class tGorskEventNotifierAdapter final : public tEventNotifierAdapterBase {
 public:
  tGorskEventNotifierAdapter(tBaseVibrexTimingEnginePrimitive& engine, iFIFOAdapter& fifo, iChannelPrimitive& channels)
      : tEventNotifierAdapterBase(engine, engine.getInterruptController(), fifo, channels), timing_(engine) {}

 private:
  bool isFiniteRun() const override { return timing_.needsTriggerListener(); }

  const tBaseVibrexTimingEnginePrimitive& timing_;
};

tGorskDriver::tGorskDriver() = default;

tGorskDriver::~tGorskDriver() { closeForDestruction(); }

void tGorskDriver::addRegisterLayouts(tStatus2& status) { chipset_.addLayout(kScanningLayoutWithDigitalIO, status); }

void tGorskDriver::createResources(tStatus2& status) {
  endpoint_ = make<tModuleEndpoint>(status, chipset_, kScanningModuleBase, kModuleStatusOffset, status);
  streamCircuit_ = createStreamCircuit(chipset_, kScanningStreamCircuitOffset, caps_->simulationWord, status);
  module_ = chipset_.createBlock<tGorskModuleRegMaps>(kModuleWindow, status);
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  if (status.isFatal()) return;
  endpoint_->createStatusPush(0, status);
  createTiming(*triggers, status);
  createSinglePoint(status);
  channels_ = make<tGorskChannelInterfacePrimitive>(status, module_->map, *triggers, caps_, simulated_, status);
  if (status.isFatal()) return;

  notifier_ = make<tGorskEventNotifierAdapter>(status, *engine_, *fifo_, *channels_);
  engine_->setEventReporter(notifier_.get(), status);
  chipset_.addInterruptHandler(channels_.get(), kModuleStatusOffset, status);
  stream_.create(chipset_, streamCircuit_->map, notifier_.get(), kInputStreamMappedIO, kScanningModuleBase, status);
  accessory_.bringUp(tAccessoryWiring::onTimingController(chipset_, status), notifier_.get(), status);
}

void tGorskDriver::createTiming(tTriggers& triggers, tStatus2& status) {
  tGorskModuleRegMaps& maps = module_->map;
  dispatcher_ = make<tVibrexTimingEngineInterruptDispatcher>(status, maps.timingEngine);
  chipset_.addInterruptHandler(dispatcher_.get(), kEngineStatusOffset, status);
  fifo_ = make<tAI_FIFOAdapterPrimitive>(status, maps.fifoAdapter, streamCircuit_->window);
  chipset_.addInterruptHandler(fifo_.get(), kModuleStatusOffset, status);
  if (status.isFatal()) return;
  triggers.reg0D7.writeBits(kEngineLines, kAllEngineLines, status);
  engine_ = make<tPXIe_VX_VibrexTimingEnginePrimitive>(status, maps.timingEngine, maps.singleWrite, maps.tripleWrite,
                                                       *dispatcher_, *fifo_, simulated_, status);
}

void tGorskDriver::createSinglePoint(tStatus2& status) {
  if (status.isFatal()) return;
  singlePoint_ =
      createInputSinglePoint(chipset_, 0, *endpoint_->getStatusPush(), kSinglePointPushChannel, streamCircuit_->map,
                             errorResolver_, *engine_, engine_->getInterruptController(), status);
}

void tGorskDriver::createResourcePools(tStatus2& status) {
  stream_.addTo(resources_, status);
  resources_.addExclusive(tResourceName::kAITimingController, engine_.get(), status);
  resources_.addExclusive(tResourceName::kInputHWTSPControllerPrimitive, singlePoint_.get(), status);
  resources_.addExclusive(tResourceName::kChannelInterface, channels_.get(), status);
  addStoragePools(status);
  accessory_.addTo(resources_, status);
}

void tGorskDriver::createRoutables(tStatus2& status) {
  auto* const engine = hasLoadFailure() ? nullptr : addRoutable<tVibrexTimingEngineRoutable>(status, *engine_);
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  if (status.isFatal()) return;
  auto* const lines = addRoutable<tTriggersRoutable>(status, *triggers, deviceGUID_);
  if (status.isFatal()) return;
  lines->refuseForbiddenRoute();

  createRoutingNode(tRoutingFamily::kGorsk, routablesWithoutPLL(chipset_, engine, lines), lines, status);
}

void tGorskDriver::destroyResources(tStatus2& status) {
  accessory_.shutDown(status);
  stream_.destroy(status);
  storage_.reset();
  notifier_.reset();
  chipset_.removeInterruptHandler(channels_.get(), status);
  channels_.reset();
  singlePoint_.reset();
  engine_.reset();
  chipset_.removeInterruptHandler(fifo_.get(), status);
  fifo_.reset();
  chipset_.removeInterruptHandler(dispatcher_.get(), status);
  dispatcher_.reset();
  if (endpoint_) endpoint_->destroyStatusPush();
  module_.reset();
  streamCircuit_.reset();
  endpoint_.reset();
}

bool tGorskDriver::selfTest(tStatus2& status) {
  if (!tPXIe_VXDriver::selfTest(status)) return false;
  return simulated_ || (testBoardServices(status) && testCommonBlock(kImageProductID, kImageModelCode, status));
}

void tGorskDriver::controlHook70(tStatus2& status) {
  publishAccessorySet<tGorskAccessoryLEDSet>({"tGorskDriver", 764}, status);
}

tQelCommonRegMap* tGorskDriver::getCommonBlock() { return module_ ? &module_->map.common : nullptr; }

}  // namespace nQelVarnel100
