#pragma once

#include "drivers/parts/controller_input.h"
#include "drivers/parts/input_stream_resources.h"
#include "drivers/parts/module_endpoint.h"
#include "drivers/resampling/resampling_driver.h"

namespace nQelPellam100 {
class iPXIe8676_ClockingControlRegMap;
class iPXIe8676_FlashControlRegMap;
class iPXIe8676_TempSensorInterfaceRegMap;
class tEskarelChannelConfigPrimitive;
class tEskarelInputFIFOAdapterPrimitive;
class tEskarelInputTimingControllerPrimitive;
class tEskarelModuleRegMaps;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tKRX9InputEventNotifierAdapter;
class tModuleAccessoryBlocks;

namespace nDriverControl {
/// Eskarel only. In: a u8 duty for each of the nine calibration PWM outputs.
inline constexpr u32 kSetCalibrationDuties = 82;
}  // namespace nDriverControl

/// The PXIe-8529. It has the PLL, the flash and the sensors of the resampling modules, but acquires on the timing
/// controller as the scanning modules do. Its PLL has one setting, so control code 80 is not served.
class tEskarelDriver final : public tImplements<tEskarelDriver, tResamplingVibrexDriver> {
 public:
  tEskarelDriver();
  ~tEskarelDriver() override;

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  void addRegisterLayouts(tStatus2& status) override;
  void createEEPROM(tStatus2& status) override { createStorage(tMemoryLayout::kResampling, status); }
  void createResources(tStatus2& status) override;
  void createResourcePools(tStatus2& status) override;
  void createRoutables(tStatus2& status) override;
  void destroyResources(tStatus2& status) override;
  bool selfTest(tStatus2& status) override;
  void controlHook70(tStatus2& status) override;
  void controlHook71(tStatus2& status) override { withdrawAccessorySet(status); }
  tQelCommonRegMap* getCommonBlock() override;

  void createMaps(tStatus2& status);
  tEskarelPLLPrimitive* createPLL(tStatus2& status);
  void createTiming(tEskarelPLLPrimitive& pll, tStatus2& status);
  void createCalibrationSources(tStatus2& status);
  void setCalibrationDuties(const tControlRequest& request, tStatus2& status);

  tOwned<tModuleEndpoint> endpoint_;
  tOwned<tMappedBlock<tEskarelModuleRegMaps>> module_;
  tOwned<tStreamCircuitBlock> streamCircuit_;
  tOwned<iPXIe8676_ClockingControlRegMap> clocking_;
  tOwned<iPXIe8676_TempSensorInterfaceRegMap> sensors_;
  tOwned<iPXIe8676_FlashControlRegMap> flashControl_;
  tOwned<tModuleAccessoryBlocks> accessoryBlocks_;
  tControllerInput input_{chipset_};
  tOwned<tEskarelInputFIFOAdapterPrimitive> fifo_;
  tOwned<tEskarelInputTimingControllerPrimitive> timing_;
  /// By their published numbers: the modulators, the PWM outputs, the modulators' common control.
  tOwnedPointerVector<iPrimitiveInterface5> calibrationSources_;
  tOwned<tEskarelChannelConfigPrimitive> channels_;
  tOwned<tKRX9InputEventNotifierAdapter> notifier_;
  tInputStreamResources stream_;
};

}  // namespace nQelVarnel100
