/*
 * Drives the module through one top register map and interface objects created over it, in place
 * of separate block addresses in tables. createModuleBlocks registers the map with the server,
 * creates the interfaces and collects the synchronizers, so it must run before createChannels uses
 * them. Flash maps join the same server later, and teardown empties the server before deleting
 * them. Identity, version and fault queries read the top map directly.
 */
#include "drivers/resampling/next_gen_driver.h"

#include "bus/server/publication.h"
#include "regmaps/modules/interfaces/analog_interface.h"
#include "regmaps/modules/interfaces/dsp_synchronizer.h"
#include "regmaps/modules/pxie8676_by_id/walking_bits.h"

namespace nQelVarnel100 {
namespace {

using tDriver = tPXIe_NextGenVibrexDriver;

/// The 8694 (2AI) (AD7768), which has a routing of its own and an FPGA that calls itself an 8682.
constexpr u16 kTwoInputProduct = 0x3A71;

/// A model that is not listed has no self-test.
constexpr tModelIdentification kModels[] = {
    {0x3A58, 0x3A588676}, {0x3A5E, 0x3A5E8679}, {0x3A61, 0x3A618682}, {kTwoInputProduct, 0x3A618682}};
constexpr tEngineGroup kGroups[] = {n8676::kInputGroup};

// Its synchronizers are blocks of the top map.
using enum tPublished::tKind;
constexpr tPublished kPublication[] = {{kTransfers},        {kDMAMappedIO}, {kStreamMappedIO},
                                       {kTiming},           {kChannels},    {kStorage},
                                       {kTEDSCommunicator}, {kTimebaseCal}, {kTEDSChannels}};

constexpr tEngineFamily kNextGen = n8676::family("tPXIe_NextGenVibrexDriver", kModels, kGroups, kPublication, {});

}  // namespace

tDriver::tPXIe_NextGenVibrexDriver() : tImplements(kNextGen) {}

u32 tDriver::getFPGAOldestCompatibleVersion(tStatus2& status) {
  // Answers 0 while there are no maps, so a caller cannot tell that from a register that reads 0.
  return maps_ ? maps_->top.qelCommon.oldestCompatibleVersion.read(status) : 0;
}

u32 tDriver::getFPGAVersion(tStatus2& status) { return maps_ ? maps_->top.qelCommon.version.read(status) : 0; }

tEngineModuleBlocks tDriver::createModuleBlocks(tStatus2& status) {
  tPXIe8676RegMapInterfaces& interfaces = maps_->interfaces;
  registerPXIe8676RegMap(maps_->top, server(), status);
  // The pointers collected below come from objects made by this call. They are borrowed:
  // maps_->interfaces keeps ownership, and its objects must outlive the returned blocks.
  interfaces.createInterfaces(maps_->top, status);
  synchronizers_ = {interfaces.aiDspSynchronizer[0].get(), interfaces.aiDspSynchronizer[1].get()};
  return {.channelErrors = &maps_->channelErrors,
          .sharedResources = &maps_->sharedResources,
          .flashControl = interfaces.flashControl.get(),
          .clocking = interfaces.clockingControl.get(),
          .sensors = interfaces.tempSensorInterface.get(),
          .teds = interfaces.teds.get(),
          .timebaseMeasurer = interfaces.timebaseFreqMeasurer.get()};
}

void tDriver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  createInputChannels(engine, parts, *maps_->interfaces.analogInterface, synchronizers_, status);
}

void tDriver::createExtraParts(tStatus2& status) {
  // Without a device the storage status holds the reason, and becomes the load failure.
  if (iEEPROMDevice* const device = storage_->getDevice()) {
    // Needs the storage device, since the flash maps are built on it and registered with the same
    // server as the top map.
    flash_.build(tFlashStorage::tLayout::kNextGenVibrex, *device, server(), status);
  }
}

tRoutingFamily tDriver::getRoutingFamily() const {
  // The identification 0x3A618682 is shared by two products, so the product ID decides: 0x3A71
  // gets its own routing, while 0x3A61 keeps that of the family.
  return caps_->productID() == kTwoInputProduct ? tRoutingFamily::kPXIe_8694_2AI_AD7768 : family_.routing;
}

void tDriver::destroyExtraParts(tStatus2& status) {
  // The server refers to the flash maps, so it is emptied before they are deleted, and the window
  // is released last.
  emptyServer(status);
  flash_.deleteMaps();
  flash_.releaseWindow();
}

bool tDriver::testIdentity(u32 expectedIdentification, tStatus2& status) {
  // The conditions run left to right, so the scratch register is tested only if maps exist and the
  // identity matches.
  return maps_ && maps_->top.qelCommon.identity.read(status) == expectedIdentification &&
         testScratchRegisterWalkingBits(maps_->top.qelCommon.scratch, status);
}

u32 tDriver::readDiagnostics(tStatus2& status) { return maps_->top.analogInterface.reg03C.read(status); }

u32 tDriver::readSupplyFaults(bool clear, tStatus2& status) {
  auto& supplies = maps_->top.powerSupplyHandlers;
  // Read before the clear command, so the answer holds the faults as they stood beforehand.
  const u32 faults = supplies.supplyStatus.read(status);
  if (clear) supplies.command.writeDirect(kClearPowerSupplyFaults, status);
  return faults;
}

}  // namespace nQelVarnel100
