#pragma once

#include "drivers/base/block_checks.h"
#include "drivers/resampling/engine_unit.h"
#include "drivers/resampling/resampling_driver.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "regmaps/modules/interfaces/clocking_control.h"
#include "regmaps/modules/interfaces/flash_control.h"
#include "regmaps/modules/interfaces/teds.h"
#include "regmaps/modules/interfaces/temp_sensor_interface.h"
#include "regmaps/modules/interfaces/timebase_freq_measurer.h"

namespace nQelPellam100 {
class tResampTEsDspSynchronizerRegMap;
class tResampTEsSharedResourcesRegMap;
class tResamplingVibrexTemperatureSensorPrimitive;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

/// The codes that several of these families serve, each on a register of its own.
namespace nDriverControl {
/// Out: u32.
inline constexpr u32 kReadFrontEndStatus = 76;
/// In: u32, not 0 to clear the faults afterwards. Out: u32.
inline constexpr u32 kReadPowerSupplyFaults = 77;
}  // namespace nDriverControl

/// The command of every family's power-supply block.
inline constexpr u32 kClearPowerSupplyFaults = 1 << 2;

/// The blocks of a module's register set that the shared primitives work with.
struct tEngineModuleBlocks {
  tChanErrorRegsRegMap* channelErrors = nullptr;
  tResampTEsSharedResourcesRegMap* sharedResources = nullptr;
  iPXIe8676_FlashControlRegMap* flashControl = nullptr;
  iPXIe8676_ClockingControlRegMap* clocking = nullptr;
  iPXIe8676_TempSensorInterfaceRegMap* sensors = nullptr;
  // With each of these that it has, a module gets the primitive and its pools.
  iPXIe8676_TedsRegMap* teds = nullptr;
  iPXIe8676_TimebaseFreqMeasurerRegMap* timebaseMeasurer = nullptr;
};

/// The driver of the modules whose FPGA has resampling timing engines in place of a timing controller. A family derives
/// from `tEngineFamilyDriver`, gives its record and its channel primitive, and overrides the hooks that it needs.
class tEngineDriver : public tResamplingVibrexDriver {
 public:
  ~tEngineDriver() override;

 protected:
  explicit tEngineDriver(const tEngineFamily& family);

  // The hooks of `createResources`, in order. None is called under an error.

  /// What the family's channel primitives and engines are built on. All maps, the sensor and the PLL exist.
  virtual void createSharedParts(tStatus2&) {}
  /// Calls `engine.makeChannels`.
  virtual void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) = 0;
  /// Calls `engine.makeTiming`.
  virtual void createTiming(tEngineUnit& engine, const tResamplingEngineParts& parts, tStatus2& status);
  /// What the family has besides its engines, which exist. The accessory comes after it.
  virtual void createExtraParts(tStatus2&) {}

  /// Lists in `resources_` the part of what only this family publishes that its record names.
  virtual void addFamilyPools(u32 /*part*/, tStatus2&) {}
  virtual tRoutingFamily getRoutingFamily() const { return family_.routing; }

  // The hooks of `destroyResources`. They must cope with a device that was built in part or not at all. What they
  // registered with the interrupt proxy, which is detached, or with the PLL need not be removed.

  /// Before the engines go.
  virtual void destroyExtraParts(tStatus2&) {}
  /// After the engines, the PLL and the storage; whatever maps were built still exist.
  virtual void destroySharedParts(tStatus2&) {}

  // The parts of the self-test after the bridge's and the PLL's; never on a simulated device.
  virtual bool testIdentity(u32 expectedIdentification, tStatus2& status);
  virtual bool testModule(tStatus2&) { return true; }

  /// A family that has more to do once everything is there calls this first.
  void createResources(tStatus2& status) override;

  /// Builds the family's set on the module window.
  virtual void createModuleMaps(iRegisterBus& window, tStatus2& status) = 0;
  virtual tEngineModuleBlocks createModuleBlocks(tStatus2& status) = 0;
  virtual void destroyModuleMaps() = 0;

  /// Owns an interface until the maps go; null under an error.
  template <class tInterface>
  tInterface* keepInterface(tOwned<tInterface> object, tStatus2& status) {
    return static_cast<tInterface*>(interfaces_.pushBack(std::move(object), status, {kEngineDriverSource, __LINE__}));
  }

  /// For `createExtraParts`: the resource library's transfer and window for the internal stream circuit. They are
  /// published under `resourceNumber`; `stream` is what the transfer's descriptor calls it.
  void createInternalStreamTransfer(iHardwareEventNotifier* notifier, u8 stream, u32 resourceNumber, tStatus2& status);

  // From `createModuleBlocks` (the first) and `createSharedParts` (the rest) to `destroySharedParts`.
  iRegisterBus& moduleWindow() const;
  /// By number. Fewer than the record has after a failed open.
  const tOwnedPointerVector<tEngineUnit>& engines() const { return engines_; }
  tDspSynchronizers synchronizers() const;
  tResampTEsDspSynchronizerRegMap& synchronizerMap(u32 index) const;
  /// The storage owns it, so it is gone in `destroySharedParts`.
  tResamplingVibrexTemperatureSensorPrimitive& sensor() const;

  const tEngineFamily& family_;

 private:
  static constexpr char kEngineDriverSource[] = "tEngineDriver";

  struct tModuleParts;

  void addRegisterLayouts(tStatus2& status) final;
  void createEEPROM(tStatus2& status) final { createStorage(tMemoryLayout::kResampling, status); }
  void createResourcePools(tStatus2& status) final;
  void createRoutables(tStatus2& status) final;
  void destroyResources(tStatus2& status) final;
  bool selfTest(tStatus2& status) final;

  /// As the capability record gives it.
  u32 engineCount(const tEngineGroup& group) const;
  void createRegisterMaps(tStatus2& status);
  void createEngineMaps(tStatus2& status);
  void createModuleWidePrimitives(tStatus2& status);
  void createEngine(tEngineUnit& engine, tStatus2& status);
  void createTransfers(tEngineUnit& engine, tStatus2& status);
  void createSinglePoint(tEngineUnit& engine, tStatus2& status);
  void createAccessory(const tModuleAccessoryBlocks::tLayout& blocks, tStatus2& status);
  void addPools(tPublished step, tStatus2& status);
  void addGroupPool(tPublished step, tStatus2& status);
  void destroyEngines(tStatus2& status);

  /// Null while the device is closed.
  tOwned<tModuleParts> parts_;
  tOwnedPointerVector<iSubMapInterface> interfaces_;
  tOwnedPointerVector<tEngineUnit> engines_;
};

/// Supplies a family's register set to `tEngineDriver`. The family's destructor calls `closeForDestruction`.
template <class tMaps>
class tEngineFamilyDriver : public tEngineDriver {
 protected:
  explicit tEngineFamilyDriver(const tEngineFamily& family) : tEngineDriver(family) {}

  tQelCommonRegMap* getCommonBlock() override { return maps_ ? &maps_->common : nullptr; }

  tEngineModuleBlocks createModuleBlocks(tStatus2& status) override {
    tEngineModuleBlocks blocks{.channelErrors = &maps_->channelErrors, .sharedResources = &maps_->sharedResources};
    if constexpr (requires { maps_->teds; }) {
      blocks.teds = keepInterface(makeTedsRegMapInterface(maps_->teds, status), status);
    }
    blocks.flashControl = keepInterface(makeFlashControlRegMapInterface(maps_->flashControl, status), status);
    blocks.clocking = keepInterface(makeClockingControlRegMapInterface(maps_->clockingControl, status), status);
    blocks.sensors = keepInterface(makeTempSensorInterfaceRegMapInterface(maps_->tempSensor, status), status);
    if constexpr (requires { maps_->timebaseMeasurer; }) {
      blocks.timebaseMeasurer =
          keepInterface(makeTimebaseFreqMeasurerRegMapInterface(maps_->timebaseMeasurer, status), status);
    }
    return blocks;
  }

  /// kBadPointer on a device that is closed or never got as far as its maps. True when the status is free of errors.
  bool requireMaps(tStatus2& status) const {
    if (!maps_) setTStatus2(status, kBadPointer, {family_.source, __LINE__});
    return status.isNotFatal();
  }

  /// Serves a code whose answer is the one word that `read()` gives.
  void answerWord(const tControlRequest& request, tStatus2& status, auto read) {
    require(holds(request.out, sizeof(u32), status), {family_.source, __LINE__}, status);
    if (requireMaps(status)) request.write(status, static_cast<u32>(read()));
  }

  /// Serves kReadPowerSupplyFaults with `u32 take(bool clear)`.
  void answerFaults(const tControlRequest& request, tStatus2& status, auto take) {
    u32 clear = 0;
    require(holds(request.in, sizeof(u32), status), {family_.source, __LINE__}, status);
    if (request.read(status, clear)) answerWord(request, status, [&] { return take(clear != 0); });
  }

  /// The same on the set's `powerSupply` block.
  void answerPowerSupplyFaults(const tControlRequest& request, tStatus2& status) {
    answerFaults(request, status, [&](bool clear) { return takePowerSupplyFaults(clear, status); });
  }

  u32 takePowerSupplyFaults(bool clear, tStatus2& status) {
    const u32 faults = maps_->powerSupply.faults.readRegister(status);
    if (clear) maps_->powerSupply.command.writeDirect(kClearPowerSupplyFaults, status);
    return faults;
  }

  /// A part of the self-test: `code` when the `powerSupply` block has latched a fault.
  bool testPowerSupply(i32 code, tStatus2& status) {
    if (maps_->powerSupply.faults.readRegister(status) != 0) setTStatus2(status, code, {family_.source, __LINE__});
    return status.isNotFatal();
  }

  /// Null while the device is closed.
  tOwned<tMaps> maps_;

 private:
  void createModuleMaps(iRegisterBus& window, tStatus2& status) final { maps_ = make<tMaps>(status, window, status); }
  void destroyModuleMaps() final { maps_.reset(); }
};

}  // namespace nQelVarnel100
