/*
 * Opens, publishes and closes a module that has several timing engines, guided by a family record
 * and the device's capabilities. Opening goes from the register maps to the module-wide
 * primitives, then engine by engine, and ends with the accessory; each stage uses pointers to what
 * the earlier ones made. `parts_` holds what exists once per module, and `engines_` what exists
 * per engine. Publication then follows the list in the record, and the routables are laid out by
 * engine number. Closing runs in an order of its own, takes users away before what they use, and
 * accepts a device that was built only in part.
 */
#include "drivers/resampling/engine_driver.h"

#include <qel/krx9/resource_names.h>

#include <algorithm>

#include "drivers/parts/input_single_point.h"
#include "primitives/clocks/tcxo.h"
#include "primitives/routing/engine_routable.h"
#include "primitives/routing/register_routables.h"
#include "primitives/sensors/resampling_sensor.h"
#include "primitives/teds/resampling_teds_helper.h"
#include "primitives/transfer/ai_error_resolver.h"
#include "registers/walking_bits.h"
#include "regmaps/modules/common/qel_common.h"
#include "regmaps/modules/interfaces/dsp_synchronizer.h"
#include "regmaps/modules/resampling/dsp_synchronizer.h"
#include "supervisors/channels/resampling_teds_supervisor.h"
#include "supervisors/reservation/interchangeable_pool.h"

namespace nQelVarnel100 {

namespace {
// Tags errors of the containers here; a mismatch with the family's record is reported under
// `family_.source` instead.
constexpr char kSource[] = "tEngineDriver";
}  // namespace
namespace {

using nPimbrelResourceNames::kKernelTransferResourceName;
using nResourceNames::kSubsystemWithStreamCircuitMappedIO;

constexpr tDeviceRegisterLayout kWithoutTimingController{};
// The stream circuits lie outside this window: the first starts at 0x4000, so each gets a window
// of its own from `createStreamCircuit`.
constexpr u32 kModuleWindowSize = 0x3010;

// Sizes `tModuleParts::groups`, which is indexed by a group's place in the record, so a record
// can't have more groups than this.
constexpr size_t kMaxGroups = 2;
// Sizes the table in `createRoutables`, which adds two places to it.
constexpr size_t kMaxEngines = 4;
// The family's synchronizer list is copied into an array of this size without a further check, so
// it must not be longer.
constexpr size_t kMaxSynchronizers = 8;

/// Also its DMA channel.
constexpr u32 kInternalStream = 4;
/// The number under which an output group's transfer resources are published.
constexpr u32 kOutputResourceNumber = 6;
/// The engines of an output group have equal shares of it in their transfer descriptors.
constexpr u32 kOutputTransferShares = 16;

// Engine 0 has offset 2, engine 1 has 4 and engine 3 has 8.
constexpr u32 statusOffsetOf(u32 engine) { return 2 + 2 * engine; }
constexpr u32 statusPushChannelOf(u32 engine) { return engine + 1; }  // the accessory has channel 0
// Relative to the module's base. Engine 0 is at 0x4000, engine 3 at 0xA000 and the internal
// stream, number 4, at 0xC000.
constexpr u32 streamCircuitOf(u32 stream) { return 0x4000 + 0x2000 * stream; }

// Has no base of its own; `movedTo` supplies the group's. The stride equals the distance between
// two stream circuits.
constexpr tBlockEntry kOutputStreamMappedIO{
    .count = 1, .size = 0x1000, .stride = 0x2000, .statusRegisterOffset = 0x58, .extra = {1, 0x400, 0x70}};

// Works on a copy, so the shared constant stays as it is.
constexpr tBlockEntry movedTo(tBlockEntry entry, u32 base) {
  entry.base = base;
  return entry;
}

}  // namespace

/// What a module has once, in the order of creation.
struct tEngineDriver::tModuleParts {
  // Both members report into the same status, and the constructor finishes even after an error, so
  // the caller must check it before using either.
  tModuleParts(const tChipset& chipset, u32 statusRegisterOffset, tStatus2& status)
      : endpoint(chipset, kEngineModuleBase, kModuleWideWord, status),
        window(chipset.bus().getMappedBase() + kEngineModuleBase, kModuleWindowSize, statusRegisterOffset, status) {}

  struct tGroup {
    tMaskedReservationStrategy channelStrategy;
    // Null until `addGroupPool` publishes the group's first pool.
    tOwned<tGroupedInterchangeableResourceSelector> selector;
  };

  tModuleEndpoint endpoint;
  // Declared ahead of the synchronizer maps that are built on it, and so destroyed after them.
  tMappedRegisterBus window;
  // Pointers only: the objects belong to the family's maps or to `interfaces_`.
  tEngineModuleBlocks blocks;
  tOwned<tStreamCircuitBlock> internalCircuit;
  tOwnedPointerVector<tResampTEsDspSynchronizerRegMap> synchronizerMaps;
  // The interfaces belong to `interfaces_`. They are kept side by side here so that
  // `synchronizers()` can hand them out as one range.
  std::array<iPXIe8676_ResampTEsDspSynchronizerRegMap*, kMaxSynchronizers> synchronizers{};
  std::array<tGroup, kMaxGroups> groups;

  // Not owned. It dangles once `storage_` is reset, so closing removes its interrupt handler
  // before that.
  tResamplingVibrexTemperatureSensorPrimitive* sensor = nullptr;
  tOwned<tResamplingVibrex_TEDSHelper> teds;
  // One token stands behind all TEDS channels; what is reserved is the key with the channel's
  // number.
  tTEDSChannelToken tedsChannel;
  tOwned<tResamplingVibrex_TCXOPrimitive> tcxo;
  // Collects the engines' notifiers while the engines are built; `createAccessory` passes the list
  // on afterwards.
  tSimpleReserverList accessoryHandlers;
  tPXIe_VX_AI_HWTSPErrorResolver errorResolver;

  // Remembered from `createInternalStreamTransfer`, because publication happens later.
  u32 internalResourceNumber = 0;
  tKernelTransferResourcePointer internalTransfer;
  tMappedIOResourcePointer internalMappedIO;
  tMappedIOResourcePointer dmaMappedIO;
  tOwned<tModuleAccessoryBlocks> accessoryBlocks;
};

// Compares every possible group, also those that the record lacks, which must then count 0. A
// record with one group of two engines matches capabilities of 2 and 0, but not of 2 and 1.
bool engineCountsMatch(std::span<const tEngineGroup> groups, const tDeviceCaps& caps) {
  for (size_t group = 0; group < kMaxGroups; ++group) {
    const size_t built = group < groups.size() ? groups[group].engines.size() : 0;
    if (engineCountOf(caps, group) != built) return false;
  }
  return true;
}

tEngineDriver::tEngineDriver(const tEngineFamily& family) : family_(family) {}
tEngineDriver::~tEngineDriver() = default;

iRegisterBus& tEngineDriver::moduleWindow() const { return parts_->window; }

// Covers only as many places as the family has synchronizers; the rest of the array is null.
tDspSynchronizers tEngineDriver::synchronizers() const {
  return {parts_->synchronizers.data(), family_.synchronizers.size()};
}

// `index` is not checked and must be below the number of synchronizers in the family's record.
tResampTEsDspSynchronizerRegMap& tEngineDriver::synchronizerMap(u32 index) const {
  return *parts_->synchronizerMaps[index];
}

tResamplingVibrexTemperatureSensorPrimitive& tEngineDriver::sensor() const { return *parts_->sensor; }

void tEngineDriver::addRegisterLayouts(tStatus2& status) { chipset_.addLayout(kWithoutTimingController, status); }

// Stops at the first fatal error and leaves what exists in place; `destroyResources` takes it
// down.
void tEngineDriver::createResources(tStatus2& status) {
  // Comes first because later steps take the number of engines from the capabilities but their
  // properties from the record.
  if (status.isNotFatal() && !engineCountsMatch(family_.groups, *caps_))
    setTStatus2(status, kBadState, {family_.source, __LINE__});
  if (status.isFatal()) return;
  createRegisterMaps(status);
  if (status.isNotFatal()) createModuleWidePrimitives(status);
  if (status.isNotFatal()) createSharedParts(status);
  // After a failure the remaining engines keep their maps and stream circuits but get no
  // primitives, so closing must expect null members.
  for (const tOwned<tEngineUnit>& engine : engines_) {
    if (status.isNotFatal()) createEngine(*engine, status);
  }
  if (status.isNotFatal()) createExtraParts(status);
  if (status.isFatal()) return;
  parts_->dmaMappedIO = chipset_.createDMAMappedIO(status);
  // Has to follow the engines, whose notifiers are on the list that the accessory receives.
  if (family_.accessoryBlocks) createAccessory(*family_.accessoryBlocks, status);
}

// The window comes first, then the family's maps on it, then the blocks, which point into those
// maps.
void tEngineDriver::createRegisterMaps(tStatus2& status) {
  parts_ = make<tModuleParts>(status, chipset_, family_.statusRegisterOffset, status);
  if (status.isNotFatal()) createModuleMaps(parts_->window, status);
  if (status.isFatal()) return;
  parts_->blocks = createModuleBlocks(status);

  createEngineMaps(status);
  if (family_.internalStreamCircuit) {
    parts_->internalCircuit = createStreamCircuit(chipset_, kEngineModuleBase + streamCircuitOf(kInternalStream),
                                                  caps_->simulationWord, status);
  }
  for (size_t i = 0; i < family_.synchronizers.size(); ++i) {
    auto* const map = parts_->synchronizerMaps.pushBack(
        make<tResampTEsDspSynchronizerRegMap>(status, parts_->window, family_.synchronizers[i], status), status,
        {kSource, __LINE__});
    // The interface below is built on `*map`, which is missing after an error.
    if (status.isFatal()) return;
    parts_->synchronizers[i] =
        keepInterface(make<tResampTEsDspSynchronizerRegMapInterface>(status, *map, status), status);
  }
}

// The position is computed from the address, so `group` must be the element of `family_.groups`
// itself; a copy would give a meaningless index.
u32 tEngineDriver::engineCount(const tEngineGroup& group) const {
  return engineCountOf(*caps_, &group - family_.groups.data());
}

void tEngineDriver::createEngineMaps(tStatus2& status) {
  // The notifiers are the engines', and some families ask for room for more of them.
  u32 engines = 0;
  for (const tEngineGroup& group : family_.groups) engines += engineCount(group);
  engines_.reserveWithStatus(std::max(engines, caps_->eventNotifierCapacity), status, {kSource, __LINE__});
  for (size_t g = 0; g < family_.groups.size() && status.isNotFatal(); ++g) {
    const tEngineGroup& group = family_.groups[g];
    const u32 simulatedSize =
        group.direction == tEngineGroup::kInput ? caps_->simulationWord : caps_->outputSimulationWord();
    for (u32 index = 0; index < engineCount(group); ++index) {
      // Numbers run on across the groups while `index` starts again. Two groups of two engines get
      // numbers 0, 1, 2, 3 with indexes 0, 1, 0, 1, and the third engine's stream circuit is at
      // 0x8000.
      const u32 number = engines_.size();
      tEngineUnit* const engine = engines_.pushBack(
          make<tEngineUnit>(status, parts_->window, group, index, number, parts_->groups[g].channelStrategy, status),
          status, {kSource, __LINE__});
      if (status.isFatal()) return;
      engine->streamCircuit =
          createStreamCircuit(chipset_, kEngineModuleBase + streamCircuitOf(number), simulatedSize, status);
    }
  }
}

void tEngineDriver::createModuleWidePrimitives(tStatus2& status) {
  const tEngineModuleBlocks& blocks = parts_->blocks;
  tOwned<tResamplingVibrexTemperatureSensorPrimitive> sensor;
  if (family_.sensor == tEngineFamily::k8676Sensor) {
    sensor = make<tPXIe_8676TemperatureSensorPrimitive>(status, *blocks.sensors, status);
  } else {
    sensor =
        make<tResamplingVibrexTemperatureSensorPrimitive>(status, *blocks.sensors, family_.sensorInterrupt, status);
  }
  if (status.isFatal()) return;
  // The plain pointer must be taken before the next line moves the ownership into the storage.
  parts_->sensor = sensor.get();
  storage_->attachFlashControlAndSensor(blocks.flashControl, std::move(sensor));
  if (family_.sensor != tEngineFamily::kSensorWithoutInterrupt) {
    chipset_.addInterruptHandler(parts_->sensor, kModuleWideWord, status);
  }

  // The presence of the block decides: without it `parts_->teds` stays null, and the TEDS steps of
  // the publication do nothing.
  if (blocks.teds != nullptr) {
    parts_->teds = make<tResamplingVibrex_TEDSHelper>(status, *blocks.teds, family_.tedsInterrupt, simulated_, status);
    chipset_.addInterruptHandler(parts_->teds.get(), kModuleWideWord, status);
  }
  if (blocks.timebaseMeasurer != nullptr) {
    parts_->tcxo = make<tResamplingVibrex_TCXOPrimitive>(status, *blocks.timebaseMeasurer, simulated_);
  }
  // Must exist before `createEngine`, which passes it to every engine's timing.
  pll_ = make<tResamplingVibrex_PLLPrimitive>(status, *blocks.clocking, family_.pllInterrupt, status);
  chipset_.addInterruptHandler(pll_.get(), kModuleWideWord, status);
  // `createSinglePoint` dereferences the status push that is made here, so a family with
  // single-point support needs accessory blocks too.
  if (family_.accessoryBlocks) parts_->endpoint.createStatusPush(kContiguousMemory, status);
}

// The order follows the references: timing takes the FIFO adapter, the channels and the
// dispatcher, the notifier takes the timing, and the transfers take the notifier.
void tEngineDriver::createEngine(tEngineUnit& engine, tStatus2& status) {
  const tEngineGroup& group = engine.group;
  // The adapter reads the module-wide word and its engine's.
  engine.fifo = make<tResamplingVibrex_FIFOAdapterPrimitive>(
      status, engine.fifoAdapter, engine.taskManager, *parts_->blocks.sharedResources, engine.streamCircuit->window,
      engine.number, 1u << family_.sharedFIFOInterrupt, *caps_);
  chipset_.addInterruptHandler(engine.fifo.get(), kModuleWideWord, status);
  if (status.isFatal()) return;

  createChannels(
      engine,
      {engine.taskManager, *parts_->blocks.channelErrors, engine.fifoAdapter, group.errorIdentifiers, simulated_},
      status);
  // Subtracting the index gives the number of the group's first engine. For engine 3 with index 1
  // that is 2, so its channels listen at offset 6 instead of 8.
  const u32 firstWordOfChannels = group.channelsGetAllWords ? engine.number - engine.indexInGroup : engine.number;
  chipset_.addInterruptHandler(engine.channels.get(), statusOffsetOf(firstWordOfChannels), status);
  engine.dispatcher = make<tResamplingVibrexTimingEngineInterruptDispatcher>(status, engine.taskManager);
  chipset_.addInterruptHandler(engine.dispatcher.get(), statusOffsetOf(engine.number), status);
  if (status.isFatal()) return;

  createTiming(
      engine,
      {engine.taskManager, *engine.dispatcher, *engine.fifo, *pll_, *engine.channels, static_cast<u16>(engine.number)},
      status);
  if (status.isFatal()) return;

  engine.notifier = make<tResamplingVibrexEventNotifierAdapter>(status, *engine.timing, *engine.fifo, *engine.channels);
  engine.timing->setEventReporter(engine.notifier.get(), status);
  // Undone for all engines at once by `removeAllObservers`, before any engine is destroyed.
  pll_->addObserver(engine.timing.get(), status);
  if (family_.accessoryBlocks) parts_->accessoryHandlers.add(engine.notifier.get(), status);
  createTransfers(engine, status);
  if (family_.singlePoint) createSinglePoint(engine, status);
}

void tEngineDriver::createTiming(tEngineUnit& engine, const tResamplingEngineParts& parts, tStatus2& status) {
  engine.makeTiming<tResamplingVibrexTimingEnginePrimitive>(status, parts, status);
}

void tEngineDriver::createTransfers(tEngineUnit& engine, tStatus2& status) {
  const tEngineGroup& group = engine.group;
  const bool isOutput = group.direction == tEngineGroup::kOutput;
  // An output engine's descriptor is an input's but for these two words.
  tTransferDescriptor transfer = inputTransfer(engine.number);
  if (isOutput) {
    transfer.streamParameter = caps_->transferWord;
    // Two engines get 8 shares each and four get 4. The divisor can't be 0, since this engine
    // belongs to the group.
    transfer.word32 = kOutputTransferShares / engineCount(group);
  }
  engine.kernelTransfer =
      chipset_.createKernelTransfer(engine.number, &engine.streamCircuit->map, transfer, engine.notifier.get(), status);
  // Takes the index within the group, not the module-wide number, because the base is already that
  // of the group.
  engine.mappedIO = chipset_.createMappedIOResource(
      movedTo(isOutput ? kOutputStreamMappedIO : kInputStreamMappedIO, group.streamMappedIO), kEngineModuleBase,
      engine.indexInGroup, 1, status);
}

void tEngineDriver::createSinglePoint(tEngineUnit& engine, tStatus2& status) {
  engine.singlePoint =
      createInputSinglePoint(chipset_, engine.number, *parts_->endpoint.getStatusPush(),
                             statusPushChannelOf(engine.number), engine.streamCircuit->map, parts_->errorResolver,
                             *engine.timing, engine.timing->getInterruptController(), status);
  // The pool gets only a pointer to the controller, so `destroyEngines` resets the pool first.
  engine.singlePointPool =
      make<tExclusiveResourcePool<tKRX9InputHWTSPControllerPrimitive>>(status, engine.singlePoint.get());
}

// Needs a family with `internalStreamCircuit`, as it uses that circuit's map. The DMA channel is
// always 4, whatever `stream` says.
void tEngineDriver::createInternalStreamTransfer(iHardwareEventNotifier* notifier, u8 stream, u32 resourceNumber,
                                                 tStatus2& status) {
  parts_->internalResourceNumber = resourceNumber;
  parts_->internalTransfer = chipset_.createKernelTransfer(kInternalStream, &parts_->internalCircuit->map,
                                                           inputTransfer(stream), notifier, status);
  parts_->internalMappedIO = chipset_.createMappedIOResource(
      movedTo(kInputStreamMappedIO, streamCircuitOf(kInternalStream)), kEngineModuleBase, 0, 1, status);
}

void tEngineDriver::createAccessory(const tModuleAccessoryBlocks::tLayout& blocks, tStatus2& status) {
  parts_->accessoryBlocks = make<tModuleAccessoryBlocks>(status, chipset_, kEngineModuleBase, blocks, status);
  if (status.isFatal()) return;
  accessory_.bringUp(parts_->accessoryBlocks->wiring(parts_->endpoint, kModuleWideWord), &parts_->accessoryHandlers,
                     status);
}

void tEngineDriver::createResourcePools(tStatus2& status) {
  for (const tPublished step : family_.publication) {
    if (status.isNotFatal()) addPools(step, status);
  }
}

// `step.index` is a group's place in the record for the group kinds and a part's number for
// `kFamilyPools`; the other kinds ignore it. An optional part that was not built is passed over
// without an error.
void tEngineDriver::addPools(tPublished step, tStatus2& status) {
  switch (step.kind) {
    case tPublished::kTransfers:
    case tPublished::kStreamMappedIO:
    case tPublished::kTiming:
    case tPublished::kSinglePoints:
    case tPublished::kChannels:
      return addGroupPool(step, status);
    case tPublished::kDMAMappedIO:
      return resources_.add(nResourceNames::kDMAMappedIO, parts_->dmaMappedIO.get(), status);
    case tPublished::kStorage:
      return addStoragePools(status);
    case tPublished::kTEDSCommunicator:
      if (parts_->teds) resources_.addExclusive(tResourceName::kTEDSCommunicator, parts_->teds.get(), status);
      return;
    case tPublished::kTimebaseCal:
      if (parts_->tcxo) resources_.addExclusive(tResourceName::kTimebaseCal, parts_->tcxo.get(), status);
      return;
    case tPublished::kTEDSChannels:
      for (u32 channel = 0; parts_->teds && channel < caps_->tedsChannelCount; ++channel) {
        resources_.addExclusive({tResourceName::kTEDSChannel, channel}, &parts_->tedsChannel, status);
      }
      return;
    case tPublished::kInternalTransfer:
      if (parts_->internalTransfer) {
        resources_.add({kKernelTransferResourceName, parts_->internalResourceNumber}, parts_->internalTransfer.get(),
                       status);
      }
      return;
    case tPublished::kInternalStreamMappedIO:
      // Testing the transfer is enough, because both are made by the same method.
      if (parts_->internalTransfer) {
        resources_.add({kSubsystemWithStreamCircuitMappedIO, parts_->internalResourceNumber},
                       parts_->internalMappedIO.get(), status);
      }
      return;
    case tPublished::kAccessory:
      if (family_.accessoryBlocks) accessory_.addTo(resources_, status);
      return;
    case tPublished::kFamilyPools:
      return addFamilyPools(step.index, status);
  }
}

// The pools of a group share a selector, so that all that a task takes from them belongs to one engine.
void tEngineDriver::addGroupPool(tPublished step, tStatus2& status) {
  const tEngineGroup& group = family_.groups[step.index];
  auto& selector = parts_->groups[step.index].selector;
  // The first step for a group creates the selector and later ones reuse it, so the record may
  // list a group's pools in any order.
  if (!selector) {
    selector = make<tGroupedInterchangeableResourceSelector>(status, engineCount(group), status);
  }

  // Every pool receives its sub-pools in the order of `engines_`, so the same position means the
  // same engine in all pools of the group. The shared selector depends on that.
  const auto addPoolOver = [&](const tResourceKey& key, auto member) {
    auto* const pool = resources_.addPool<tInterchangeableResourcePool>(key, status, selector.get());
    for (const tOwned<tEngineUnit>& engine : engines_) {
      // Groups are told apart by address, as in `engineCount`. The status comes first because
      // `pool` may not be usable after an error.
      if (status.isNotFatal() && &engine->group == &group) pool->addSubPool((*engine.*member).get(), status);
    }
  };
  const bool isOutput = group.direction == tEngineGroup::kOutput;
  const u32 number = isOutput ? kOutputResourceNumber : 0;
  switch (step.kind) {
    case tPublished::kTransfers:
      return addPoolOver({kKernelTransferResourceName, number}, &tEngineUnit::kernelTransfer);
    case tPublished::kStreamMappedIO:
      return addPoolOver({kSubsystemWithStreamCircuitMappedIO, number}, &tEngineUnit::mappedIO);
    case tPublished::kTiming:
      return addPoolOver(isOutput ? tResourceName::kAOTiming : tResourceName::kAITimingController,
                         &tEngineUnit::timingPool);
    case tPublished::kSinglePoints:
      if (family_.singlePoint)
        addPoolOver(tResourceName::kInputHWTSPControllerPrimitive, &tEngineUnit::singlePointPool);
      return;
    // Only `kChannels` gets here, since `addPools` passes on no other kind that is not handled
    // above.
    default:
      return addPoolOver(group.channelsName, &tEngineUnit::channelPool);
  }
}

// Routing index 0 has no routable, the engines follow it, and the last is the shared one.
void tEngineDriver::createRoutables(tStatus2& status) {
  const tRoutingFamily routing = getRoutingFamily();
  std::array<iRoutableResource*, kMaxEngines + 2> places{};
  // The routing record sets the length, which can be at most 6. With four records and two engines,
  // place 0 stays null, 1 and 2 are the engines and 3 is the shared routable.
  const std::span routables(places.data(), routingDataOf(routing).layout.records.size());
  for (const tOwned<tEngineUnit>& engine : engines_) {
    routables[engine->number + 1] = addRoutable<tVibrexTimingEngineRoutable>(status, *engine->timing);
  }
  auto* const shared =
      addRoutable<tResampTEsSharedResourcesRoutable>(status, *parts_->blocks.sharedResources, deviceGUID_);
  routables.back() = shared;
  createRoutingNode(routing, routables, shared, status);
}

void tEngineDriver::destroyResources(tStatus2& status) {
  accessory_.shutDown(status);
  // The observers are the engines' timing objects, so they must be off the list before they are
  // destroyed.
  if (pll_) runMerged(status, [&](tStatus2& step) { pll_->removeAllObservers(step); });
  if (parts_) {
    parts_->dmaMappedIO.reset();
    parts_->internalMappedIO.reset();
    parts_->internalTransfer.reset();
  }
  runMerged(status, [&](tStatus2& step) { destroyExtraParts(step); });

  // Must precede both places where the PLL can be destroyed.
  chipset_.removeInterruptHandler(pll_.get(), status);
  // Families differ in whether the PLL goes before the engines or after them. In the first case
  // the later reset finds null and does nothing.
  if (family_.switchesPLLOffFirst) pll_.reset();
  destroyEngines(status);
  if (parts_) {
    // Only now can nothing be pushed into its pages any more.
    parts_->endpoint.destroyStatusPush();
    chipset_.removeInterruptHandler(parts_->teds.get(), status);
    chipset_.removeInterruptHandler(parts_->sensor, status);
  }
  pll_.reset();
  // Its sensor may still have an alarm to switch off, through an interface.
  storage_.reset();
  runMerged(status, [&](tStatus2& step) { destroySharedParts(step); });

  // Interfaces go before the maps they are built on, and all maps before `parts_`, which owns the
  // module window beneath them.
  interfaces_.clear();
  engines_.clear();
  destroyModuleMaps();
  parts_.reset();
}

// Kind by kind, and outputs before inputs, as the hardware sees it. The engines' maps stay.
void tEngineDriver::destroyEngines(tStatus2& status) {
  // Every engine's handlers are removed before the first object is destroyed, so none stays
  // registered past its end.
  for (const tOwned<tEngineUnit>& engine : engines_) {
    chipset_.removeInterruptHandler(engine->fifo.get(), status);
    chipset_.removeInterruptHandler(engine->dispatcher.get(), status);
    chipset_.removeInterruptHandler(engine->channels.get(), status);
  }
  // Each call finishes all engines before the next call starts. Within a call, an engine's members
  // are reset in the order of the arguments. With inputs 0 and 1 and output 2, engine 2 is handled
  // first, then 0 and 1.
  const auto destroyEach = [&](auto... members) {
    for (const auto direction : {tEngineGroup::kOutput, tEngineGroup::kInput}) {
      for (const tOwned<tEngineUnit>& engine : engines_) {
        if (engine->group.direction == direction) (..., (*engine.*members).reset());
      }
    }
  };
  destroyEach(&tEngineUnit::singlePointPool, &tEngineUnit::singlePoint);
  destroyEach(&tEngineUnit::mappedIO, &tEngineUnit::kernelTransfer, &tEngineUnit::notifier);
  // Timing holds references to the dispatcher, the channels and the FIFO adapter, so it goes
  // before all three.
  destroyEach(&tEngineUnit::timingPool, &tEngineUnit::timing, &tEngineUnit::dispatcher);
  destroyEach(&tEngineUnit::channelPool, &tEngineUnit::channels, &tEngineUnit::fifo);
}

bool tEngineDriver::selfTest(tStatus2& status) {
  const bool testsPLL = family_.pllTest != tEngineFamily::kNoPLLTest;
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the test of the PLL is all that the parent adds
  if (!(testsPLL ? tResamplingVibrexDriver::selfTest(status) : tPXIe_VXDriver::selfTest(status))) return false;
  // A simulated device has passed once the parent's test has; its identity is not compared.
  if (simulated_) return true;
  if (family_.pllTest == tEngineFamily::kPLLFaultsAndSettling) pll_->waitWhileBusy(status);

  const auto model = std::ranges::find(family_.models, caps_->productID(), &tModelIdentification::productID);
  if (model == family_.models.end()) setTStatus2(status, kBadState, {family_.source, __LINE__});
  // The first check also keeps `model` from being dereferenced when the product was not found. The
  // last one turns an error that `testModule` left in the status into a failure, even if it
  // returned true.
  return status.isNotFatal() && testIdentity(model->identification, status) && testModule(status) &&
         status.isNotFatal();
}

// Only bits in the family's mask count. With a mask of 0xFF00, 0x1234 matches an expected 0x12FF,
// since they differ only in the low byte. A missing common block or a mismatch gives false without
// setting an error, and the scratch register is tried only after a match.
bool tEngineDriver::testIdentity(u32 expectedIdentification, tStatus2& status) {
  tQelCommonRegMap* const common = getCommonBlock();
  return common != nullptr &&
         ((common->identity.readRegister(status) ^ expectedIdentification) & family_.identificationMask) == 0 &&
         walkRegister(common->scratch, status);
}

}  // namespace nQelVarnel100
