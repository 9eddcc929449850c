#include "drivers/resampling/orlan_driver.h"

#include "frame/polling.h"
#include "primitives/channels/resampling/orlan_channel_config.h"
#include "primitives/channels/resampling/orlan_synchronizer_module.h"
#include "primitives/channels/resampling/task_manager_protocol.h"
#include "primitives/engines/orlan_engine.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tOrlanDriver";

constexpr tModelIdentification kModels[] = {{0x3A67, 0x3A678684}, {0x3A68, 0x3A688687}};
constexpr tEngineBases kEngines[] = {{0xA00, 0xE80}, {0xA80, 0xF00}, {0xB00, 0xF80}};
constexpr u32 kSynchronizers[] = {0xB80, 0xBC0, 0xC00, 0xC40, 0xC80, 0xCC0};
constexpr u32 kErrorIdentifiers[] = {0x2174, 0x2A09, 0x29E6, 0x3088};
constexpr tEngineGroup kGroups[] = {
    {.engines = kEngines, .streamMappedIO = 0x4000, .errorIdentifiers = kErrorIdentifiers, .reservesByChannel = true}};

using enum tPublished::tKind;
constexpr tPublished kPublication[] = {{kTransfers},    {kDMAMappedIO}, {kStreamMappedIO}, {kTiming},
                                       {kChannels},     {kFamilyPools}, {kStorage},        {kTEDSCommunicator},
                                       {kTEDSChannels}, {kAccessory}};

constexpr tEngineFamily kOrlan{
    .source = kSource,
    .models = kModels,
    .pllTest = tEngineFamily::kNoPLLTest,
    .routing = tRoutingFamily::kOrlan,
    .groups = kGroups,
    .publication = kPublication,
    .synchronizers = kSynchronizers,
    .sensor = tEngineFamily::kSensor,
    .sensorInterrupt = 2,
    .pllInterrupt = 4,
    .sharedFIFOInterrupt = 7,
    .tedsInterrupt = 5,
    .accessoryBlocks = tModuleAccessoryBlocks::layoutAt(0x2A0, 0x2C0, 0x2F0),
};

constexpr u32 modeControlOf(u32 engine) { return 0x300 + 0x10 * engine; }
constexpr u32 modeInterruptOf(u32 engine) { return 9 + engine; }
constexpr u32 filterBlockOf(u32 synchronizer) { return 0x400 + 0x20 * synchronizer; }

constexpr u32 kClearAllFrontEndErrors = 0x3C000000;

constexpr u32 kAcknowledgeSource11 = nTaskManager::acknowledgeBit(11);

/// Selector 0 is the front end's last status register, the others are its read-back registers.
constexpr u32 kFrontEndStatusCount = 4;
constexpr u32 kFrontEndStatusFaults = 0x3;

}  // namespace

struct tOrlanDriver::tSynchronizerUnit {
  tSynchronizerUnit(iRegisterBus& window, iPXIe8676_ResampTEsDspSynchronizerRegMap& synchronizer, u32 index,
                    tStatus2& status)
      : filterBlock(window, filterBlockOf(index), status), module(synchronizer, filterBlock, index) {}

  tOrlanDspChannelRegMap filterBlock;
  tOrlanDspSynchronizerModule module;
};

tOrlanDriver::tOrlanDriver() : tImplements(kOrlan) {}
tOrlanDriver::~tOrlanDriver() { closeForDestruction(); }

// ---- Open

void tOrlanDriver::open(tStatus2& status) {
  tEngineDriver::open(status);
  if (status.isFatal() || hasLoadFailure() || !maps_) return;
  maps_->analogInterface.command.writeRegister(kClearAllFrontEndErrors, status);
  engines()[0]->channels->writeChannelErrorMasks(true, status);
  maps_->powerSupply.command.writeDirect(kClearPowerSupplyFaults, status);
  for (const tOwned<tEngineUnit>& engine : engines()) {
    engine->taskManager.writeReg0x2C(kAcknowledgeSource11, status);
    engine->taskManager.writeReg0x30(kAcknowledgeSource11, status);
  }
}

void tOrlanDriver::createSharedParts(tStatus2& status) {
  for (u32 engine = 0; engine < std::size(kEngines); ++engine) {
    modeMaps_.pushBack(make<tOrlanControlTimeOrFreqModesRegMap>(status, moduleWindow(), modeControlOf(engine), status),
                       status, {kSource, __LINE__});
  }
}

void tOrlanDriver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  engine.makeChannels<tOrlanChannelConfigPrimitive>(status, parts, maps_->analogInterface, maps_->calibration,
                                                    maps_->fifoAdapters, sensor(), *caps_, status);
}

void tOrlanDriver::createTiming(tEngineUnit& engine, const tResamplingEngineParts& parts, tStatus2& status) {
  auto* const timing = engine.makeTiming<tOrlanVibrexTimingEnginePrimitive>(status, parts, *modeMaps_[engine.number],
                                                                            modeInterruptOf(engine.number),
                                                                            maps_->analogInterface, simulated_, status);
  chipset_.addInterruptHandler(timing, kModuleWideWord, status);
}

void tOrlanDriver::createExtraParts(tStatus2& status) {
  for (u32 index = 0; index < synchronizers().size(); ++index) {
    synchronizerUnits_.pushBack(make<tSynchronizerUnit>(status, moduleWindow(), *synchronizers()[index], index, status),
                                status, {kSource, __LINE__});
  }
}

void tOrlanDriver::addFamilyPools(u32, tStatus2& status) {
  for (const tOwned<tSynchronizerUnit>& unit : synchronizerUnits_) {
    resources_.addExclusive({tResourceName::kResamplingVibrexDsp, unit->module.getIndex()}, &unit->module, status);
  }
}

// ---- Close

void tOrlanDriver::destroyExtraParts(tStatus2&) { synchronizerUnits_.clear(); }

void tOrlanDriver::destroySharedParts(tStatus2& status) {
  quiesceChannels(status);
  modeMaps_.clear();
}

// Switches every channel's excitation off, with a commit command of the first task manager. Its interrupt is no longer
// served, so the command is polled, and what it leaves pending is cleared.
void tOrlanDriver::quiesceChannels(tStatus2& status) {
  if (!maps_ || engines().empty()) return;
  for (u32 channel = 0; channel < caps_->channelCount; ++channel) {
    maps_->analogInterface.channels.at(channel, status)
        .setExcitationCurrent(0, status)
        .writeExcitationVoltage(0, status);
  }
  tResampTEsTaskManagerRegMap& taskManager = engines()[0]->taskManager;
  taskManager.setReg0x00((1u << caps_->channelCount) - 1, status);
  taskManager.flushReg0x00(status);
  taskManager.setReg0x0CBit0(1, status);
  taskManager.flushReg0x0C(status);
  nTaskManager::finishPolledCommit(taskManager, status);
}

// ---- Control codes

void tOrlanDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  if (status.isFatal()) return;
  switch (code) {
    case nDriverControl::kReadFrontEndStatus:
      return answerFrontEndStatus({code, in, out}, status);
    case nDriverControl::kReadPowerSupplyFaults:
      return answerPowerSupplyFaults({code, in, out}, status);
    default:
      return tEngineDriver::control(code, in, out, status);
  }
}

void tOrlanDriver::answerFrontEndStatus(const tControlRequest& request, tStatus2& status) {
  u32 selector = 0;
  require(holds(request.in, sizeof(u32), status), {kSource, __LINE__}, status);
  if (!request.read(status, selector)) return;
  answerWord(request, status, [&] { return readFrontEndStatus(selector, status); });
}

u32 tOrlanDriver::readFrontEndStatus(u32 selector, tStatus2& status) {
  if (!require(selector < kFrontEndStatusCount, {kSource, __LINE__}, status)) return 0;
  tOrlanAnalogInterfaceRegMap& frontEnd = maps_->analogInterface;
  return selector == 0 ? frontEnd.reg04C.readRegister(status)
                       : frontEnd.readBack.at(selector - 1, status).readRegister(status);
}

bool tOrlanDriver::testModule(tStatus2& status) {
  testPowerSupply(kHardwareTimeout, status);
  tOrlanChannelConfigPrimitive::checkAnalogInterface(maps_->analogInterface, status);
  for (const u32 selector : {1, 2, 3, 0}) {
    if (readFrontEndStatus(selector, status) & kFrontEndStatusFaults)
      setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});
  }
  if (maps_->analogInterface.reg048.readBit4(status)) setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});
  return status.isNotFatal();
}

}  // namespace nQelVarnel100
