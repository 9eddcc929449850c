#pragma once

#include "drivers/base/driver.h"
#include "drivers/parts/controller_input.h"
#include "drivers/parts/input_stream_resources.h"
#include "drivers/parts/module_endpoint.h"

namespace nQelPellam100 {
class tAI_FIFOAdapterPrimitive;
class tAiFifoAdapterRegs;
class tChannelInterfacePrimitive;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tKRX9InputEventNotifierAdapter;
class tModuleAccessoryBlocks;

/// Where a scanning module's FPGA starts in the BAR.
inline constexpr u32 kScanningModuleBase = 0x38000;
inline constexpr u32 kScanningStreamCircuitOffset = kScanningModuleBase + 0x4000;

/// The timing controller of a module whose FPGA serves the accessory.
inline constexpr tDeviceRegisterLayout kScanningLayout = kControllerInputLayout;

/// The same where the timing controller's own digital blocks serve it.
inline constexpr tDeviceRegisterLayout kScanningLayoutWithDigitalIO = withDigitalIO(kScanningLayout);

/// What tells the scanning families apart.
struct tScanningFamily {
  /// Among the teardown steps that the hardware sees.
  enum tStorageRelease { kFirst, kBeforeChannels, kAfterChannels, kLast };

  /// Which failures of `destroyResources` fail the close.
  enum tTeardownReports { kEveryFailure, kAllButTheLibrarys, kNoFailure };

  /// The low half of the identification register.
  u16 modelCode;
  tMemoryLayout storage;
  tRoutingFamily routing;
  /// Of the module window.
  u32 statusRegisterOffset = 0;
  /// Otherwise the accessory hangs on the timing controller.
  bool accessoryOnModule = false;
  bool refusesForbiddenRoute = false;
  tStorageRelease storageRelease;
  /// Before the library's resources; otherwise after the channels.
  bool releasesSinglePointFirst = false;
  tTeardownReports teardownReports = kEveryFailure;
};

/// The driver of the modules whose one converter scans the channels on the timing controller's clock. A family derives
/// from `tScanningFamilyDriver`.
class tScanningDriver : public tPXIe_VXDriver {
 public:
  ~tScanningDriver() override;

 protected:
  explicit tScanningDriver(const tScanningFamily& family);

  /// Runs once everything is built, before the accessory is started.
  virtual void prepareModule(tStatus2&) {}

  bool hasKernelTransfer() const { return stream_.hasKernelTransfer(); }

 private:
  // What depends on the family's types.
  virtual tAiFifoAdapterRegs* createModuleMaps(const tBlockEntry& window, tStatus2& status) = 0;
  virtual void destroyModuleMaps() = 0;
  virtual tOwned<tChannelInterfacePrimitive> createChannelInterface(tStatus2& status) = 0;
  virtual void addChannelPool(tChannelInterfacePrimitive* channels, tStatus2& status) = 0;

  void addRegisterLayouts(tStatus2& status) override;
  void createEEPROM(tStatus2& status) override { createStorage(family_.storage, status); }
  void createResources(tStatus2& status) override;
  void createResourcePools(tStatus2& status) override;
  void createRoutables(tStatus2& status) override;
  void destroyResources(tStatus2& status) override;
  bool selfTest(tStatus2& status) override;

  void createTiming(tAiFifoAdapterRegs& fifoRegisters, tStatus2& status);
  tAccessoryWiring createAccessoryWiring(tStatus2& status);
  void releaseStorageAt(tScanningFamily::tStorageRelease step);

  const tScanningFamily& family_;
  tOwned<tModuleEndpoint> endpoint_;
  tOwned<tStreamCircuitBlock> streamCircuit_;
  tControllerInput input_{chipset_};
  tOwned<tAI_FIFOAdapterPrimitive> fifo_;
  tOwned<tKRX9InputTimingControllerPrimitive> timing_;
  tOwned<tChannelInterfacePrimitive> channels_;
  tOwned<tModuleAccessoryBlocks> accessoryBlocks_;
  tOwned<tKRX9InputEventNotifierAdapter> notifier_;
  tInputStreamResources stream_;
};

/// Supplies a family's register set and channel primitive to `tScanningDriver`.
template <class tMaps, class tChannels>
class tScanningFamilyDriver : public tScanningDriver {
 public:
  ~tScanningFamilyDriver() override { closeForDestruction(); }

 protected:
  explicit tScanningFamilyDriver(const tScanningFamily& family) : tScanningDriver(family) {}

  /// Null while the device is closed.
  tOwned<tMappedBlock<tMaps>> module_;

 private:
  tAiFifoAdapterRegs* createModuleMaps(const tBlockEntry& window, tStatus2& status) override {
    module_ = chipset_.createBlock<tMaps>(window, status);
    return module_ ? &module_->map.fifoAdapter : nullptr;
  }

  void destroyModuleMaps() override { module_.reset(); }

  tQelCommonRegMap* getCommonBlock() override { return module_ ? &module_->map.common : nullptr; }

  /// The channels work with one block of the timing controller: the analog-input engine or the analog trigger's.
  tOwned<tChannelInterfacePrimitive> createChannelInterface(tStatus2& status) override {
    const auto create = [&](auto* block) -> tOwned<tChannels> {
      return status.isFatal() ? nullptr : make<tChannels>(status, module_->map, *block, caps_, simulated_, status);
    };
    if constexpr (std::is_constructible_v<tChannels, tMaps&, tAI&, const tDeviceCaps*, bool, tStatus2&>) {
      return create(chipset_.bus().getAI(status));
    } else {
      return create(chipset_.bus().getTriggers(status));
    }
  }

  void addChannelPool(tChannelInterfacePrimitive* channels, tStatus2& status) override {
    resources_.addExclusive(tResourceName::kChannelInterface, static_cast<tChannels*>(channels), status);
  }
};

}  // namespace nQelVarnel100
