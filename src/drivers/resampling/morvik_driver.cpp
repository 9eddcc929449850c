/*
 * Connects two timing engines to a signal path that neither of them owns: two filter coefficient
 * ports, a DSP channel and two synchronizer modules. The path is created as a shared part, handed
 * to the channels and published as two exclusive resources, one for buffered and one for
 * single-point tasks. The remaining overrides set the PLL debounce counts and publish the
 * calibration accessory on request.
 */
#include "drivers/resampling/morvik_driver.h"

#include "accessories/front_ends/morvik_primitive.h"
#include "primitives/channels/resampling/morvik_channel_config.h"
#include "regmaps/modules/common/double_write.h"
#include "regmaps/modules/resampling/dsp_coefficient_port.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tMorvikDriver";

constexpr tModelIdentification kModels[] = {{0x3A3D, 0x3A3D8553}};
constexpr tEngineBases kEngines[] = {{0x400, 0x620}, {0x480, 0x650}};
constexpr u32 kSynchronizers[] = {0x200, 0x300};
constexpr u32 kFilterPorts[] = {0x950, 0x95C};
constexpr u32 kDspChannel = 0x968;
constexpr u32 kErrorIdentifiers[] = {0x2174};
constexpr tEngineGroup kGroups[] = {
    {.engines = kEngines, .streamMappedIO = 0x4000, .errorIdentifiers = kErrorIdentifiers, .reservesByChannel = true}};

using enum tPublished::tKind;
// kFamilyPools appears once and without a number, which is why addFamilyPools can ignore its part
// argument.
constexpr tPublished kPublication[] = {{kDMAMappedIO},  {kTransfers},        {kStreamMappedIO}, {kTiming},
                                       {kSinglePoints}, {kChannels},         {kFamilyPools},    {kStorage},
                                       {kAccessory},    {kTEDSCommunicator}, {kTEDSChannels}};

constexpr tEngineFamily kMorvik{
    .source = kSource,
    .models = kModels,
    .routing = tRoutingFamily::kMorvik,
    .groups = kGroups,
    .publication = kPublication,
    .synchronizers = kSynchronizers,
    .sensor = tEngineFamily::kSensorWithoutInterrupt,
    .sensorInterrupt = 2,
    .pllInterrupt = 4,
    .sharedFIFOInterrupt = 3,
    .tedsInterrupt = 5,
    .accessoryBlocks = tModuleAccessoryBlocks::layoutAt(0x700, 0x800, 0x840),
    .singlePoint = true,
};

/// The calibration accessory and its LEDs, which any number of tasks may hold.
class tMorvikCalAccessoryHolder final : public tAccessorySet {
 public:
  // Both resource names lead to the same primitive, so the holder has to outlive the use of either
  // one.
  tMorvikCalAccessoryHolder(iAccCommunicator& communicator, bool simulated, tStatus2& status)
      : tAccessorySet(communicator, simulated), map_(link, status), primitive_(map_, status) {
    resources.addUnreserved(tResourceName::kPXIe_VX_CalAccessory, &primitive_, status);
    resources.addUnreserved<iAccessoryPrimitive>(tResourceName::kPXIe_VX_AccessoryLED, &primitive_, status);
  }

 private:
  // Must be declared before primitive_, which is constructed from it.
  tNesselNesselRegMap map_;
  tMorvikAccessoryPrimitive primitive_;
};

}  // namespace

/// What lies between the converters and the engines, and belongs to neither engine.
struct tMorvikDriver::tSignalPath {
  // Synchronizer 0 serves buffered tasks without a DSP channel; synchronizer 1 serves single-point
  // tasks and receives the address of dspChannel. The initializers name two filter ports, so a
  // longer kFilterPorts would need another entry here.
  tSignalPath(iRegisterBus& module, tDspSynchronizers synchronizers, tStatus2& status)
      : dspChannel(module, kDspChannel, status),
        filterPorts{{module, kFilterPorts[0], status}, {module, kFilterPorts[1], status}},
        buffered(*synchronizers[0], nullptr, 0),
        singlePoint(*synchronizers[1], &dspChannel, 1) {}

  // Has to stay ahead of singlePoint, which is built with its address.
  tDoubleWriteRegs dspChannel;
  tDspCoefficientPort filterPorts[std::size(kFilterPorts)];
  tResamplingVibrexSingleDspSynchronizerModule buffered;
  tResamplingVibrexSingleDspSynchronizerModule singlePoint;
};

tMorvikDriver::tMorvikDriver() : tImplements(kMorvik) {}
// Defined where tSignalPath is complete, as releasing signalPath_ requires.
tMorvikDriver::~tMorvikDriver() { closeForDestruction(); }

// Must come before createChannels and addFamilyPools, both of which dereference signalPath_.
void tMorvikDriver::createSharedParts(tStatus2& status) {
  signalPath_ = make<tSignalPath>(status, moduleWindow(), synchronizers(), status);
}

void tMorvikDriver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  engine.makeChannels<tMorvikChannelConfigPrimitive>(status, parts, maps_->analogConfig, maps_->calibration,
                                                     signalPath_->filterPorts, status);
}

void tMorvikDriver::addFamilyPools(u32, tStatus2& status) {
  // The table receives addresses of members of signalPath_, so these resources must be out of use
  // before destroySharedParts releases it.
  resources_.addExclusive(tResourceName::kResamplingVibrexDspBuffered, &signalPath_->buffered, status);
  resources_.addExclusive(tResourceName::kResamplingVibrexDspHWTSP, &signalPath_->singlePoint, status);
}

void tMorvikDriver::destroySharedParts(tStatus2&) { signalPath_.reset(); }

void tMorvikDriver::applyPLLDebounce(u32 high, u32 low, tStatus2& status) {
  // Without register maps the request is dropped and the status stays as it was. The high count is
  // set first, and writeLow closes the chain.
  if (maps_) maps_->pllDebounce.counts.setHigh(high, status).writeLow(low, status);
}

// Publishes the accessory holder; controlHook71 withdraws it again.
void tMorvikDriver::controlHook70(tStatus2& status) {
  publishAccessorySet<tMorvikCalAccessoryHolder>({kSource, __LINE__}, status);
}

}  // namespace nQelVarnel100
