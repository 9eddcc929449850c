#pragma once

#include "drivers/base/driver.h"
#include "drivers/parts/input_stream_resources.h"
#include "drivers/parts/module_endpoint.h"
#include "primitives/transfer/ai_error_resolver.h"

namespace nQelPellam100 {
class tAI_FIFOAdapterPrimitive;
class tGorskChannelInterfacePrimitive;
class tGorskModuleRegMaps;
class tKRX9InputHWTSPControllerPrimitive;
class tPXIe_VX_VibrexTimingEnginePrimitive;
class tVibrexTimingEngineInterruptDispatcher;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tGorskEventNotifierAdapter;

/// The PXIe-8546 and 8548. They have the channels of a scanning module, but an engine in their own FPGA times them.
class tGorskDriver final : public tImplements<tGorskDriver, tPXIe_VXDriver> {
 public:
  tGorskDriver();
  ~tGorskDriver() override;

 private:
  void addRegisterLayouts(tStatus2& status) override;
  void createEEPROM(tStatus2& status) override { createStorage(tMemoryLayout::kGorsk, status); }
  void createResources(tStatus2& status) override;
  void createResourcePools(tStatus2& status) override;
  void createRoutables(tStatus2& status) override;
  void destroyResources(tStatus2& status) override;
  bool selfTest(tStatus2& status) override;
  void controlHook70(tStatus2& status) override;
  void controlHook71(tStatus2& status) override { withdrawAccessorySet(status); }
  tQelCommonRegMap* getCommonBlock() override;

  void createTiming(tTriggers& triggers, tStatus2& status);
  void createSinglePoint(tStatus2& status);

  tOwned<tModuleEndpoint> endpoint_;
  tOwned<tStreamCircuitBlock> streamCircuit_;
  tOwned<tMappedBlock<tGorskModuleRegMaps>> module_;
  tOwned<tVibrexTimingEngineInterruptDispatcher> dispatcher_;
  tOwned<tAI_FIFOAdapterPrimitive> fifo_;
  tOwned<tPXIe_VX_VibrexTimingEnginePrimitive> engine_;
  tPXIe_VX_AI_HWTSPErrorResolver errorResolver_;
  tOwned<tKRX9InputHWTSPControllerPrimitive> singlePoint_;
  tOwned<tGorskChannelInterfacePrimitive> channels_;
  tOwned<tGorskEventNotifierAdapter> notifier_;
  tInputStreamResources stream_;
};

}  // namespace nQelVarnel100
