#include "drivers/resampling/pxie_8676_driver.h"

#include "bus/server/publication.h"
#include "primitives/channels/dynamic_signal/pxie_8676_output_config.h"
#include "primitives/streams/pxie_8676_stream.h"
#include "regmaps/modules/interfaces/analog_interface.h"
#include "regmaps/modules/puretone/generator_set.h"
#include "regmaps/modules/puretone/task_manager.h"
#include "regmaps/modules/resampling/dsp_synchronizer.h"
#include "regmaps/modules/resampling/fifo_adapters.h"

namespace nQelVarnel100 {
namespace {

constexpr tModelIdentification kModels[] = {{0x3A58, 0x3A588676}, {0x3A5E, 0x3A5E8679}, {0x3A61, 0x3A618682}};

constexpr tEngineBases kOutputEngines[] = {{0x900, 0xD80}, {0x980, 0xE00}};
constexpr u32 kOutputErrors[] = {0x3084, 0, 0, 0x3084, 0, 0x30BB, 0x3084};
constexpr u32 kOutputErrorAliases[] = {0x31C5, 0, 0, 0x31C8, 0, 0x31CA, 0x31CB};
constexpr tEngineGroup kGroups[] = {n8676::kInputGroup,
                                    {.direction = tEngineGroup::kOutput,
                                     .engines = kOutputEngines,
                                     .streamMappedIO = 0x9000,
                                     .errorIdentifiers = kOutputErrors,
                                     .channelsName = tResourceName::kAOChannelInterface,
                                     .reservesByChannel = true,
                                     .channelsGetAllWords = true}};

/// As many as there are engines, and in their order; but a task may use any of its own direction.
constexpr u32 kSynchronizers[] = {0xA00, 0xA40, 0xA80, 0xAC0};
constexpr size_t kSynchronizersInGroup = 2;

using enum tPublished::tKind;
constexpr u8 kOutputs = 1;
constexpr tPublished kPublication[] = {{kTransfers},
                                       {kDMAMappedIO},
                                       {kStreamMappedIO},
                                       {kTiming},
                                       {kChannels},
                                       {kTransfers, kOutputs},
                                       {kStreamMappedIO, kOutputs},
                                       {kTiming, kOutputs},
                                       {kChannels, kOutputs},
                                       {kStorage},
                                       {kTEDSCommunicator},
                                       {kTimebaseCal},
                                       {kTEDSChannels},
                                       {kFamilyPools},
                                       {kInternalTransfer},
                                       {kInternalStreamMappedIO}};

constexpr tEngineFamily k8676 = n8676::family("tPXIe_8676Driver", kModels, kGroups, kPublication, kSynchronizers);

/// The internal stream's transfer calls it by the number of the first output engine.
constexpr u8 kStreamIndex = 2;
constexpr u32 kStreamResourceNumber = 5;
/// It shares the module-wide status word; its overflow has the bit of the temperature alarm.
constexpr u32 kStreamStatusOffset = 0;

}  // namespace

/// The maps that only the outputs have.
struct tPXIe_8676Driver::tOutputMaps {
  tOutputMaps(iRegisterBus& window, tStatus2& status)
      : fifoAdapters(window, 0xD00, status),
        generators{{window, 0x1100, status}, {window, 0x1400, status}},
        taskManagers{{window, 0x1000, status}, {window, 0x1080, status}} {}

  tFifoAdaptersRegMap fifoAdapters;
  tPuretoneGeneratorMaps generators[2];
  tPuretoneTaskManagerRegMap taskManagers[2];
  const std::array<tPuretoneGeneratorMaps*, 2> generatorList{&generators[0], &generators[1]};
};

tPXIe_8676Driver::tPXIe_8676Driver() : tImplements(k8676) {}
tPXIe_8676Driver::~tPXIe_8676Driver() { closeForDestruction(); }

void tPXIe_8676Driver::createSharedParts(tStatus2& status) {
  frontEnd_ = keepInterface(makePXIe8676AnalogInterfaceRegMapInterface(maps_->analogInterface, status), status);
  outputMaps_ = make<tOutputMaps>(status, moduleWindow(), status);
  if (status.isNotFatal()) publishMaps(status);
}

void tPXIe_8676Driver::publishMaps(tStatus2& status) {
  const auto publish = [&](auto&... maps) { (registerWithMarshal(maps, server(), status), ...); };
  const auto publishInstances = [&](const char* word, size_t number, auto&... maps) {
    (registerWithMarshal(maps, word, number, server(), status), ...);
  };

  tPXIe8676ModuleRegMaps& set = *maps_;
  publish(set.common, set.flashControl, set.tempSensor, set.frontPanelLeds, set.clockingControl, set.powerSupply,
          set.passFets, set.channelErrors, set.analogInterface, set.healthMonitor, set.teds, set.timebaseMeasurer,
          set.rawDataFifoAdapter, set.sharedResources, outputMaps_->fifoAdapters);
  for (const tOwned<tEngineUnit>& engine : engines()) {
    publishInstances(engine->group.direction == tEngineGroup::kInput ? "AI" : "AO", engine->indexInGroup,
                     synchronizerMap(engine->number), engine->taskManager, engine->fifoAdapter);
  }
  for (size_t output = 0; output < outputMaps_->generatorList.size(); ++output) {
    tPuretoneGeneratorMaps& maps = outputMaps_->generators[output];
    publishInstances("", output, maps.generator, maps.phaseIncrements, maps.initialPhaseIncrements,
                     maps.pidCoefficients, maps.pidStatus, outputMaps_->taskManagers[output], maps.streamMux);
  }
}

void tPXIe_8676Driver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  if (engine.group.direction == tEngineGroup::kInput) {
    return createInputChannels(engine, parts, *frontEnd_, synchronizers().first(kSynchronizersInGroup), status);
  }
  const tOutputChannelParts output{.frontEnd = *frontEnd_,
                                   .generators = outputMaps_->generatorList,
                                   .pureToneTaskManager = outputMaps_->taskManagers[engine.indexInGroup],
                                   .fifoAdapters = outputMaps_->fifoAdapters,
                                   .synchronizers = synchronizers().last(kSynchronizersInGroup),
                                   .sensor = sensor(),
                                   .errorAliases = kOutputErrorAliases,
                                   .outputChannel = engine.indexInGroup};
  engine.makeChannels<tPXIe_8676AOChannelConfigPrimitive>(status, parts, output, status);
}

void tPXIe_8676Driver::createExtraParts(tStatus2& status) {
  const tPXIe_8676InternalStreamPrimitive::tMultiplexers multiplexers{&outputMaps_->generators[0].streamMux,
                                                                      &outputMaps_->generators[1].streamMux};
  stream_ = make<tPXIe_8676InternalStreamPrimitive>(status, maps_->rawDataFifoAdapter, *frontEnd_, multiplexers, *pll_);
  if (status.isFatal()) return;
  pll_->addObserver(stream_.get(), status);
  chipset_.addInterruptHandler(stream_.get(), kStreamStatusOffset, status);
  createInternalStreamTransfer(stream_.get(), kStreamIndex, kStreamResourceNumber, status);
}

void tPXIe_8676Driver::addFamilyPools(u32, tStatus2& status) {
  resources_.addExclusive(tResourceName::kRawDataPrim, stream_.get(), status);
}

void tPXIe_8676Driver::destroyExtraParts(tStatus2& status) {
  emptyServer(status);
  stream_.reset();
}

void tPXIe_8676Driver::destroySharedParts(tStatus2&) {
  outputMaps_.reset();
  frontEnd_ = nullptr;
}

}  // namespace nQelVarnel100
