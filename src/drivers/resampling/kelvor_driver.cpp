/*
 * Builds and publishes the parts that several engines share: ADC banks, DSP synchronizers and the
 * calibration accessory. The constant tables describe the module to the base driver, which calls
 * the create, publish and destroy overrides. The shared channel parts come first, because the
 * channels and banks are built on them. Banks and DSPs carry their own reservation pools, and the
 * resource table receives plain pointers to those, so the owners here must outlive their use.
 */
#include "drivers/resampling/kelvor_driver.h"

#include "accessories/front_ends/hemla_primitive.h"
#include "primitives/channels/kelvor/adc_bank.h"
#include "primitives/channels/kelvor/channel_config.h"
#include "primitives/channels/kelvor/dsp_synchronizer.h"
#include "regmaps/modules/common/double_write.h"
#include "regmaps/modules/resampling/dsp_coefficient_port.h"
#include "supervisors/reservation/interchangeable_pool.h"
#include "supervisors/reservation/set_exclusive_strategy.h"
#include "supervisors/transfer/kelvor_cjc_supervisor.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tKelvorDriver";

// The second values are 16 bits wide, in keeping with the identificationMask of 0xFFFF in kKelvor.
constexpr tModelIdentification kModels[] = {{0x3A14, 0x8514}, {0x3A15, 0x8517}, {0x3A19, 0x8521}, {0x3A1C, 0x8526}};
constexpr tEngineBases kEngines[] = {{0x900, 0xC00}, {0x980, 0xC80}, {0xA00, 0xD00}, {0xA80, 0xD80}};
constexpr u32 kSynchronizers[] = {0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800};
constexpr u32 kErrorIdentifiers[] = {0x2174, 0x2174};
constexpr tEngineGroup kGroups[] = {
    {.engines = kEngines, .streamMappedIO = 0x4000, .errorIdentifiers = kErrorIdentifiers, .reservesByChannel = true}};

/// Its own parts: the banks and the DSPs, then the enable pool.
constexpr u32 kBanksAndDsps = 0;
constexpr u32 kEnable = 1;

using enum tPublished::tKind;
// kFamilyPools stands here twice, and its number tells addFamilyPools which part to publish. The
// accessory pulse therefore has a place of its own at the end, apart from the banks and DSPs.
constexpr tPublished kPublication[] = {{kTransfers},
                                       {kDMAMappedIO},
                                       {kStreamMappedIO},
                                       {kTiming},
                                       {kSinglePoints},
                                       {kChannels},
                                       {kFamilyPools, kBanksAndDsps},
                                       {kStorage},
                                       {kAccessory},
                                       {kFamilyPools, kEnable}};

constexpr tEngineFamily kKelvor{
    .source = kSource,
    .models = kModels,
    .identificationMask = 0xFFFF,
    .pllTest = tEngineFamily::kNoPLLTest,
    .routing = tRoutingFamily::kKelvor,
    .groups = kGroups,
    .publication = kPublication,
    .synchronizers = kSynchronizers,
    .sensor = tEngineFamily::kSensorWithoutInterrupt,
    .sensorInterrupt = 2,
    .pllInterrupt = 3,
    .sharedFIFOInterrupt = 5,
    .accessoryBlocks = tModuleAccessoryBlocks::layoutAt(0x80, 0xA0, 0xD0),
    .singlePoint = true,
};

constexpr u32 kBlocksPerHalf = tKelvorDspSynchronizerPrimitive::kBlocksPerHalf;

// Each synchronizer block has a window with its two coefficient ports and, in the upper half, a DSP-channel block.
constexpr u32 dspWindowOf(u32 block) { return 0xF00 + 0x20 * block; }
// Offsets within a block's window. For block 7 the window is 0xF00 + 0x20 * 7 = 0xFE0, so its
// second port is at 0xFEC and its DSP-channel block at 0xFF8.
constexpr u32 kSecondPort = 0x0C;
constexpr u32 kDspChannel = 0x18;

/// A synchronizer block with the maps of its coefficient ports.
struct tPortedBlock {
  tPortedBlock(iRegisterBus& window, tDspSynchronizers synchronizers, u32 index, tDoubleWriteRegs* dspChannel,
               const tDeviceCaps& caps, bool simulated, tStatus2& status)
      : firstPort(window, dspWindowOf(index), status),
        secondPort(window, dspWindowOf(index) + kSecondPort, status),
        block{{*synchronizers[index], dspChannel, index},
              {std::array{&firstPort, &secondPort}, caps, simulated, status}} {}

  // The ports must stay declared before the block, which is built from their addresses, since
  // members are initialized in the order of declaration.
  tDspCoefficientPort firstPort;
  tDspCoefficientPort secondPort;
  tKelvorDspBlock block;
};

/// The calibration accessory and its LEDs, which any number of tasks may hold.
class tKelvorCalAccessoryHolder final : public tAccessorySet {
 public:
  // One primitive is published under two names, the second time through its iAccessoryPrimitive
  // interface. Both entries refer to the same object, so it must live as long as the resources
  // that name it.
  tKelvorCalAccessoryHolder(iAccCommunicator& communicator, bool simulated, tStatus2& status)
      : tAccessorySet(communicator, simulated), map_(link, status), primitive_(map_, simulated, status) {
    resources.addUnreserved(tResourceName::kPXIe_VX_CalAccessory, &primitive_, status);
    resources.addUnreserved<iAccessoryPrimitive>(tResourceName::kPXIe_VX_AccessoryLED, &primitive_, status);
  }

 private:
  // Must precede primitive_, whose constructor takes this map.
  tHemlaRegMap map_;
  tHemlaAccessoryPrimitive primitive_;
};

}  // namespace

struct tKelvorDriver::tBank {
  // All banks are built on the same configuration registers and the same lock from the shared
  // parts; the bank number tells them apart.
  tBank(tKelvorSharedChannelParts& shared, u32 number, tStatus2& status)
      : strategy(1, status), primitive(shared.maps.aiConfig, shared.lock, number) {}

  tSetExclusiveReservationStrategy strategy;
  tKelvorAdcBankConfigPrimitive primitive;
  // Declared last because it is built from the primitive and the strategy above it, and so is also
  // destroyed before them.
  tMaskedStrategyPool<tKelvorAdcBankConfigPrimitive, tSetExclusiveReservationStrategy> pool{&primitive, strategy};
};

/// A group of lanes, and the block in each half that can serve it.
struct tKelvorDriver::tDsp {
  // Pairs block number with block number + kBlocksPerHalf. The lower block gets a null DSP
  // channel, the upper one the address of dspChannel. With four blocks per half, group 1 would
  // pair blocks 1 and 5 and have its DSP channel at 0xFA0 + 0x18 = 0xFB8.
  tDsp(iRegisterBus& window, tDspSynchronizers synchronizers, u32 number, const tDeviceCaps& caps, bool simulated,
       tStatus2& status)
      : dspChannel(window, dspWindowOf(number + kBlocksPerHalf) + kDspChannel, status),
        lower(window, synchronizers, number, nullptr, caps, simulated, status),
        upper(window, synchronizers, number + kBlocksPerHalf, &dspChannel, caps, simulated, status) {}

  // Must precede upper, which receives its address. The order below matters too: the primitive
  // refers to both blocks, and the pool to the primitive.
  tDoubleWriteRegs dspChannel;
  tPortedBlock lower;
  tPortedBlock upper;
  tKelvorDspSynchronizerPrimitive primitive{lower.block, upper.block};
  tExclusiveResourcePool<tKelvorDspSynchronizerPrimitive> pool{&primitive};
};

tKelvorDriver::tKelvorDriver() : tImplements(kKelvor) {}

// Defined here, where tBank and tDsp are complete types, because destroying the owning vectors
// needs their full definitions.
tKelvorDriver::~tKelvorDriver() { closeForDestruction(); }

// Must succeed before channels or banks are created, since both dereference shared_.
void tKelvorDriver::createSharedParts(tStatus2& status) {
  shared_ = make<tKelvorSharedChannelParts>(status, *maps_, status);
}

void tKelvorDriver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  engine.makeChannels<tKelvorChannelConfigPrimitive>(status, parts, *shared_, *caps_, status);
}

void tKelvorDriver::createExtraParts(tStatus2& status) {
  // The cast holds because createChannels gives the engines this type of channel primitive. The
  // reset goes through engine 0 alone, so the engines must already exist.
  static_cast<tKelvorChannelConfigPrimitive&>(*engines()[0]->channels).resetChannelPipeline(status);
  for (u32 bank = 0; bank < caps_->adcBankCount; ++bank) {
    banks_.pushBack(make<tBank>(status, *shared_, bank, status), status, {kSource, __LINE__});
  }
  for (u32 dsp = 0; dsp < kBlocksPerHalf; ++dsp) {
    dsps_.pushBack(make<tDsp>(status, moduleWindow(), synchronizers(), dsp, *caps_, simulated_, status), status,
                   {kSource, __LINE__});
  }
}

void tKelvorDriver::addFamilyPools(u32 part, tStatus2& status) {
  // The enable pulse belongs to the shared parts and is added without a reservation. Returning
  // here keeps the banks and DSPs from being published a second time.
  if (part == kEnable) {
    return resources_.addUnreserved(
        {tResourceName::kPXIe_VX_Accessory, tKelvorCJCImmediateTransferSupervisor::kResourceNumber}, &shared_->pulse,
        status);
  }
  // The position in banks_ becomes the resource number, so it has to match the bank number given
  // to tBank.
  for (u32 bank = 0; bank < banks_.size(); ++bank) {
    resources_.add({tResourceName::kPXIe_VX_AdcBank, bank}, &banks_[bank]->pool, status);
  }
  // Without a selector: any engine can use any of them.
  auto* const pool = resources_.addPool<tInterchangeableResourcePool>(tResourceName::kResamplingVibrexDsp, status);
  // The pool is dereferenced next, and after a failed addPool there may be none.
  if (status.isFatal()) return;
  for (const tOwned<tDsp>& dsp : dsps_) pool->addSubPool(&dsp->pool, status);
}

// The resource table was given addresses inside these objects, so its pools must be out of use by
// now.
void tKelvorDriver::destroyExtraParts(tStatus2&) {
  dsps_.clear();
  banks_.clear();
}

// Banks and channels were built on the maps and the lock in shared_, so they have to be gone
// before it is released.
void tKelvorDriver::destroySharedParts(tStatus2&) { shared_.reset(); }

// Builds the accessory holder and publishes its resources; controlHook71 is the counterpart that
// withdraws them.
void tKelvorDriver::controlHook70(tStatus2& status) {
  publishAccessorySet<tKelvorCalAccessoryHolder>({kSource, __LINE__}, status);
}

}  // namespace nQelVarnel100
