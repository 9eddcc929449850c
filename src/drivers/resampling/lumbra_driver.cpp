/*
 * Sets up the analog front end, its DSP synchronizers, the fault detection and the raw internal
 * stream, and publishes them for reservation. The front end and synchronizer modules are shared
 * parts and precede the channels, while the raw stream also needs the PLL. The general-purpose
 * pools B and C both lead to the raw stream primitive, each under its own strategy. The self-test
 * reserves C through that strategy, so it depends on the pools having been published.
 */
#include "drivers/resampling/lumbra_driver.h"

#include "supervisors/identifiers/set_exclusive_identifier.h"

namespace nQelVarnel100 {

namespace {
constexpr char kSource[] = "tLumbraDriver";
}  // namespace
namespace {

constexpr tModelIdentification kModels[] = {{0x3A42, 0x3A428557}};
constexpr tEngineBases kEngines[] = {{0x100, 0xC00}, {0x180, 0xC80}, {0x200, 0xD00}, {0x280, 0xD80}};
/// Four for buffered tasks, then four for single-point ones.
constexpr u32 kSynchronizers[] = {0x300, 0x340, 0x380, 0x3C0, 0x400, 0x440, 0x480, 0x4C0};
// Serves both as the boundary between the two kinds and as the divisor for their resource numbers,
// which works because both halves have the same size.
constexpr u32 kBufferedSynchronizers = 4;
constexpr u32 kMeasurementDsps[tLumbraFrontEnd::kChannelCount] = {0xE80, 0xEA0, 0xEC0, 0xEE0};
constexpr u32 kErrorIdentifiers[] = {0x2174};
constexpr tEngineGroup kGroups[] = {
    {.engines = kEngines, .streamMappedIO = 0x4000, .errorIdentifiers = kErrorIdentifiers, .reservesByChannel = true}};

/// Its own parts: the raw stream, the DSPs, then the general-purpose pools.
constexpr u32 kRawStreamPool = 0;
constexpr u32 kDsps = 1;
constexpr u32 kGeneralPurpose = 2;

using enum tPublished::tKind;
// Each kFamilyPools entry carries the part number that addFamilyPools receives. The raw stream
// pool leads the list, so rawStream_ must exist before publication starts.
constexpr tPublished kPublication[] = {{kFamilyPools, kRawStreamPool},
                                       {kInternalTransfer},
                                       {kDMAMappedIO},
                                       {kInternalStreamMappedIO},
                                       {kTransfers},
                                       {kStreamMappedIO},
                                       {kTiming},
                                       {kChannels},
                                       {kFamilyPools, kDsps},
                                       {kStorage},
                                       {kFamilyPools, kGeneralPurpose},
                                       {kAccessory},
                                       {kSinglePoints}};

constexpr tEngineFamily kLumbra{
    .source = "tLumbraDriver",
    .models = kModels,
    .pllTest = tEngineFamily::kPLLFaultsAndSettling,
    .routing = tRoutingFamily::kLumbra,
    .groups = kGroups,
    .publication = kPublication,
    .synchronizers = kSynchronizers,
    .sensorInterrupt = 2,
    .pllInterrupt = 3,
    .sharedFIFOInterrupt = 5,
    .accessoryBlocks =
        tModuleAccessoryBlocks::tLayout{
            .boardServices = {.base = 0x60, .size = 0x20, .statusRegisterOffset = 0xC},
            .digitalInput = {.base = 0x80, .size = 0x30, .statusRegisterOffset = 0x10},
            .digitalOutput = {.base = 0xB0, .size = 0x50, .statusRegisterOffset = 0x0},
        },
    .singlePoint = true,
    .internalStreamCircuit = true,
    .switchesPLLOffFirst = true,
};

constexpr u32 kRawStreamStatusOffset = 10;
constexpr u8 kRawStream = 4;
constexpr u32 kRawStreamResourceNumber = 33;

}  // namespace

tLumbraDriver::tLumbraDriver() : tImplements(kLumbra) {}

// The coefficients are loaded once, through the channels of the last engine, after the base has
// created its resources. After a fatal status there may be no engine to take them from, hence the
// early return.
void tLumbraDriver::createResources(tStatus2& status) {
  tEngineDriver::createResources(status);
  if (status.isFatal()) return;
  auto& last = static_cast<tLumbraChannelConfigPrimitive&>(*engines().back()->channels);
  last.getAnalogInterface().loadDspCoefficients(status);
}

void tLumbraDriver::createSharedParts(tStatus2& status) {
  // Makes a module for each of the eight synchronizers, buffered ones first. addFamilyPools relies
  // on this order to tell the two kinds apart.
  for (u32 index = 0; index < synchronizers().size(); ++index) {
    synchronizerModules_.pushBack(
        make<tResamplingVibrexSingleDspSynchronizerModule>(status, *synchronizers()[index], nullptr, index), status,
        {kSource, __LINE__});
  }
  frontEnd_ = make<tLumbraFrontEnd>(status, *maps_, status);
  if (status.isFatal()) return;
  // The maps are appended in table order, so a map's position in dsps follows kMeasurementDsps.
  // Its length is tied to the channel count by the array's declared size.
  for (const u32 base : kMeasurementDsps) {
    frontEnd_->dsps.pushBack(make<tAcExMeasDspRegMap>(status, moduleWindow(), base, status), status,
                             {kSource, __LINE__});
  }
}

void tLumbraDriver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  engine.makeChannels<tLumbraChannelConfigPrimitive>(status, parts, *frontEnd_, status);
}

void tLumbraDriver::createExtraParts(tStatus2& status) {
  faultDetection_ = make<tLumbraFaultDetectionPrimitive>(status, maps_->analogBoardControl, status);
  rawStream_ = make<tLumbraRawInternalStreamPrimitive>(status, *maps_, *pll_);
  // The stream is registered with the PLL and the interrupt chipset below, so a failed creation
  // must stop here before a null pointer is handed on.
  if (status.isFatal()) return;
  pll_->addObserver(rawStream_.get(), status);
  chipset_.addInterruptHandler(rawStream_.get(), kRawStreamStatusOffset, status);
  // Uses the same resource owner as the pool for the raw stream: rawStream_ keeps ownership, and
  // the transfer receives a plain pointer.
  createInternalStreamTransfer(rawStream_.get(), kRawStream, kRawStreamResourceNumber, status);
}

void tLumbraDriver::addFamilyPools(u32 part, tStatus2& status) {
  if (part == kRawStreamPool) return resources_.addExclusive(tResourceName::kRawDataPrim, rawStream_.get(), status);
  if (part == kDsps) {
    for (u32 index = 0; index < synchronizerModules_.size(); ++index) {
      // Synchronizers 0 to 3 become buffered DSPs 0 to 3, and 4 to 7 become HWTSP DSPs 0 to 3.
      // Index 5, for example, is not below 4, so it takes the second name with number 5 % 4 = 1.
      const tResourceName name = index < kBufferedSynchronizers ? tResourceName::kResamplingVibrexDspBuffered
                                                                : tResourceName::kResamplingVibrexDspHWTSP;
      resources_.addExclusive({name, index % kBufferedSynchronizers}, synchronizerModules_[index], status);
    }
    return;
  }
  // Reached for kGeneralPurpose, the remaining part. Fault detection is added without a
  // reservation, whereas B and C go through strategies.
  resources_.addUnreserved(tResourceName::kGenPurpose_A, faultDetection_.get(), status);
  // The returned strategies have to be kept, because the published pools work with references to
  // them.
  generalPurposeB_ = addBoardPool(tResourceName::kGenPurpose_B, status);
  generalPurposeC_ = addBoardPool(tResourceName::kGenPurpose_C, status);
}

tOwned<tSetExclusiveReservationStrategy> tLumbraDriver::addBoardPool(tResourceName name, tStatus2& status) {
  using tPool = tMaskedStrategyPool<tLumbraRawInternalStreamPrimitive, tSetExclusiveReservationStrategy>;
  // The strategy is a separately allocated object, so the reference given to the pool stays good
  // when ownership passes to the caller.
  tOwned<tSetExclusiveReservationStrategy> strategy = make<tSetExclusiveReservationStrategy>(status, 1u, status);
  // Skipped after a failure, when there may be no strategy to dereference. The caller then stores
  // whatever was made, which is why testModule checks its pointer first.
  if (status.isNotFatal()) resources_.addPool<tPool>(name, status, rawStream_.get(), *strategy);
  return strategy;
}

void tLumbraDriver::destroyExtraParts(tStatus2&) {
  // Both pools were given the raw stream as well as a strategy, so neither may still be in use
  // when these are released.
  generalPurposeC_.reset();
  generalPurposeB_.reset();
  rawStream_.reset();
  faultDetection_.reset();
}

void tLumbraDriver::destroySharedParts(tStatus2&) {
  frontEnd_.reset();
  synchronizerModules_.clear();
}

// The measurement needs the board's own source to itself, and so claims it for an owner that no task has.
bool tLumbraDriver::testModule(tStatus2& status) {
  // Without the strategy the source cannot be claimed, so the test fails without touching the
  // hardware.
  if (!generalPurposeC_) return false;
  tSetExclusiveIdentifier claim;
  claim.setSets({0}, status);
  // A refused reservation, such as when a task holds the source, ends the test with false before
  // the measurement starts.
  if (!generalPurposeC_->reserve(&claim, status)) return false;
  faultDetection_->runSelfTest(status);
  // The release runs even if the self-test failed, and works on a status of its own that is merged
  // back. Without it the claim would outlast the test and block later owners.
  runMerged(status, [&](tStatus2& step) { generalPurposeC_->release(&claim, step); });
  return status.isNotFatal();
}

}  // namespace nQelVarnel100
