#include "drivers/output/ilvar_driver.h"

#include <qel/krx9/resource_names.h>

#include <bit>

#include "accessories/accessory_manager.h"
#include "bus/interrupts/controller_dispatchers.h"
#include "bus/interrupts/demultiplexer.h"
#include "drivers/output/output_notifier.h"
#include "drivers/parts/controller_layout.h"
#include "drivers/parts/controller_routables.h"
#include "primitives/output/config_port_register.h"
#include "primitives/output/ilvar_dac.h"
#include "primitives/output/output_hwtsp_controller.h"
#include "primitives/routing/output_routable.h"
#include "primitives/routing/register_routables.h"
#include "registers/walking_bits.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/modules/ilvar/cpld.h"

namespace nQelVarnel100 {

namespace {
constexpr char kSource[] = "tIlvarDriver";
}  // namespace
namespace {

constexpr tBlockEntry kEngineMappedIO{
    .count = 1, .base = 0x14000, .size = 0x1000, .statusRegisterOffset = 0x58, .extra = {0, 0x400, 0x70}};
constexpr tBlockEntry kStreamMappedIO{.count = 1, .base = 0x11000, .size = 0x1000, .extra = {1, 0xC70, 0x40}};

constexpr tDeviceRegisterLayout kLayout = [] {
  tDeviceRegisterLayout layout = withDigitalIO(kControllerLayout);
  layout.analogOutput = nControllerBlocks::kAnalogOutput;
  layout.streamCircuit = nControllerBlocks::streamCircuits(7);
  layout.mappedIO = {tBlockEntry{}, kEngineMappedIO, kStreamMappedIO};
  return layout;
}();

/// The output engine's DMA channel and stream circuit.
constexpr u8 kStream = 6;
constexpr u16 kTransferWord32 = 4;

// A channel's power-up state in the flash.
constexpr u32 kStartCodeField = 10;
constexpr u32 kOutputModeField = 11;

}  // namespace

tIlvarDriver::tIlvarDriver() : tImplements(tRefusals{"tIlvarDriver", 327, 336, 345, 354}) {}

tIlvarDriver::~tIlvarDriver() { closeForDestruction(); }

void tIlvarDriver::addRegisterLayouts(tStatus2& status) { chipset_.addLayout(kLayout, status); }

void tIlvarDriver::createResources(tStatus2& status) {
  tZorbelKRX9Bus& bus = chipset_.bus();
  // The storage's temperature sensor holds the CPLD's port open.
  cpldAccess_ = make<tConfigPortRegister>(status, bus.getConfigPortHelper(), kIlvarCpldAddress, simulated_, status);
  if (status.isFatal()) return;
  cpld_ = make<tIlvarCpldRegMap>(status, *cpldAccess_, status);
  createTiming(status);
  createDACs(status);
  if (status.isFatal()) return;

  notifier_ = make<tKRX9OutputEventNotifierAdapter>(status, *timing_, *caps_);
  timing_->registerPLLObserver(notifier_.get(), status);
  createStreamResources(status);
  bringUpAccessory(status);
  streamMappedIO_ = chipset_.createMappedIOResource(kStreamMappedIO, kLayout.controllerOffset, 0, 1, status);
  if (tBrdServices* boardServices = bus.getBrdServices(status)) boardServices->reg038.writeBit1(1, status);
}

void tIlvarDriver::createTiming(tStatus2& status) {
  tZorbelKRX9Bus& bus = chipset_.bus();
  tAOEngineRecord* const engine = bus.getAOEngine(status);
  tBusInterface* const busInterface = bus.getBusInterface(status);
  tStatusPushMemoryManager* const statusPush = bus.getStatusPushManager(status);
  if (status.isFatal()) return;

  dispatcher_ = make<tKRX9OutTimerInterruptDispatcher>(status, engine->timer);
  translator_ = make<tKRX9AOTranslator>(status, *engine);
  if (status.isFatal()) return;
  chipset_.setEngineDispatcher(tKRX9InterruptDemultiplexer::kOutputTimerPlace, dispatcher_.get());
  fifo_ = make<tKRX9OutputFIFOPrimitive>(status, *engine, *translator_, *dispatcher_);
  if (status.isFatal()) return;
  timing_ = make<tKRX9OutputTimingControllerPrimitive>(status, *engine, *translator_, *fifo_, *dispatcher_,
                                                       *busInterface, chipset_.getPLL(), status);
  if (status.isFatal()) return;
  singlePoint_ = make<tKRX9AO_HWTSPControllerPrimitive>(status, *timing_, engine->map, *statusPush, status);
}

void tIlvarDriver::createDACs(tStatus2& status) {
  tAO* const engine = chipset_.bus().getAO(status);
  tDI* const lines = chipset_.bus().getDI(status);
  dacs_.reserveWithStatus(caps_->outputCount, status, {kSource, __LINE__});
  for (u32 channel = 0; channel < caps_->outputCount && status.isNotFatal(); ++channel) {
    auto dac = make<tIlvarDACPrimitive>(status, *engine, *cpld_, *lines, channel, status);
    // A storage that failed has no states to give. It becomes a load failure, under which it can be repaired.
    if (dac && storageStatus_ >= 0) applyPowerUpState(*dac, status);
    dacs_.pushBack(std::move(dac), status, {kSource, __LINE__});
  }
}

void tIlvarDriver::applyPowerUpState(tIlvarDACPrimitive& dac, tStatus2& status) {
  const auto read = [&](u32 field) {
    std::array<u8, sizeof(u32)> bytes{};
    getEEPROM()->readChannelCalibrationField({field, kSecondRecordKind, dac.getChannel()}, bytes, status);
    return std::bit_cast<u32>(bytes);
  };
  const auto code = static_cast<i16>(read(kStartCodeField));
  dac.setOutputMode(code, read(kOutputModeField), status);
}

void tIlvarDriver::createStreamResources(tStatus2& status) {
  tStreamCircuitRegMap* const circuit = chipset_.bus().getStreamCircuit(kStream, status);
  const tTransferDescriptor transfer = outputTransfer(kStream, caps_->transferWord, kTransferWord32);
  kernelTransfer_ = chipset_.createKernelTransfer(kStream, circuit, transfer, notifier_.get(), status);
  dmaMappedIO_ = chipset_.createDMAMappedIO(status);
  engineMappedIO_ = chipset_.createMappedIOResource(kEngineMappedIO, kLayout.controllerOffset, 0, 0, status);
}

void tIlvarDriver::bringUpAccessory(tStatus2& status) {
  accessory_.createManager(tAccessoryWiring::onTimingController(chipset_, status), notifier_.get(), status);
  accessory_.start(status);
  if (status.isFatal()) return;
  // The DACs' fault lines share the accessory's change detection.
  for (const auto& dac : dacs_) {
    const auto line = static_cast<u8>(tIlvarDACPrimitive::kFirstFaultLine + dac->getChannel());
    for (const tLineKind edge : {tLineKind::kPortLineRose, tLineKind::kPortLineFell}) {
      accessory_.getManager()->getChangeDetection().registerResolver(line, edge, dac.get(), status);
    }
  }
  accessory_.registerWithThread(status);
}

void tIlvarDriver::createResourcePools(tStatus2& status) {
  resources_.add({nPimbrelResourceNames::kKernelTransferResourceName, kStream}, kernelTransfer_.get(), status);
  resources_.add(nResourceNames::kDMAMappedIO, dmaMappedIO_.get(), status);
  resources_.addExclusive<tKRX9OutputHWTSPControllerPrimitive>(tResourceName::kOutputHWTSPControllerPrimitive,
                                                               singlePoint_.get(), status);
  addStoragePools(status);
  accessory_.addTo(resources_, status);
  for (const auto& dac : dacs_) {
    resources_.addExclusive<iDACPrimitive>({tResourceName::kAO_DAC, dac->getChannel()}, dac.get(), status);
  }
  resources_.addExclusive(tResourceName::kAOTiming, timing_.get(), status);
  resources_.add(tResourceName::kAOMappedIO, engineMappedIO_.get(), status);
  resources_.add({nResourceNames::kSubsystemWithStreamCircuitMappedIO, kStream}, streamMappedIO_.get(), status);
}

void tIlvarDriver::createRoutables(tStatus2& status) {
  auto* const output = addRoutable<tOutputRoutable>(status, *timing_);
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  if (status.isFatal()) return;
  auto* const lines = addRoutable<tFilteredTriggersRoutable>(status, *triggers, deviceGUID_);
  createRoutingNode(tRoutingFamily::kIlvar, routablesWithPLL(chipset_, output, lines), lines, status);
}

void tIlvarDriver::destroyResources(tStatus2& status) {
  accessory_.shutDown(status);
  storage_.reset();
  singlePoint_.reset();
  timing_.reset();
  dacs_.clear();
  runMerged(status, [&](tStatus2& step) { tMappedIOResourceFactory::destroy(dmaMappedIO_.release(), step); });
  runMerged(status, [&](tStatus2& step) {
    tKernelTransferResourceFactory::destroyKernelTransferResource(kernelTransfer_.release(), step);
  });

  // The rest refers to the bus, which goes next.
  streamMappedIO_.reset();
  engineMappedIO_.reset();
  notifier_.reset();
  fifo_.reset();
  translator_.reset();
  chipset_.setEngineDispatcher(tKRX9InterruptDemultiplexer::kOutputTimerPlace, nullptr);
  dispatcher_.reset();
  cpld_.reset();
  cpldAccess_.reset();
}

bool tIlvarDriver::selfTest(tStatus2& status) {
  if (!tPXIe_VXDriver::selfTest(status)) return false;
  return simulated_ || (testBoardServices(status) && testCpld(status));
}

bool tIlvarDriver::testCpld(tStatus2& status) {
  return cpld_ && walkBits<u8>(status, [&](u8 pattern) {
           cpld_->scratch.writeRegister(pattern, status);
           return cpld_->scratch.readRegister(status);
         });
}

}  // namespace nQelVarnel100
