#pragma once

#include "drivers/output/driver_without_fpga.h"

namespace nQelPellam100 {
class tConfigPortRegister;
class tIlvarCpldRegMap;
class tIlvarDACPrimitive;
class tKRX9AO_HWTSPControllerPrimitive;
class tKRX9AOTranslator;
class tKRX9OutputFIFOPrimitive;
class tKRX9OutputTimingControllerPrimitive;
class tKRX9OutTimerInterruptDispatcher;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tKRX9OutputEventNotifierAdapter;

/// The analog-output module: DACs on the timing controller's output engine, and a CPLD that switches their relays.
class tIlvarDriver final : public tImplements<tIlvarDriver, tDriverWithoutFPGA> {
 public:
  tIlvarDriver();
  ~tIlvarDriver() override;

 private:
  void addRegisterLayouts(tStatus2& status) override;
  void createEEPROM(tStatus2& status) override { createStorage(tMemoryLayout::kIlvar, status); }
  void createResources(tStatus2& status) override;
  void createResourcePools(tStatus2& status) override;
  void createRoutables(tStatus2& status) override;
  void destroyResources(tStatus2& status) override;
  bool selfTest(tStatus2& status) override;

  void createTiming(tStatus2& status);
  void createDACs(tStatus2& status);
  void applyPowerUpState(tIlvarDACPrimitive& dac, tStatus2& status);
  void createStreamResources(tStatus2& status);
  void bringUpAccessory(tStatus2& status);
  bool testCpld(tStatus2& status);

  tOwned<tConfigPortRegister> cpldAccess_;
  tOwned<tIlvarCpldRegMap> cpld_;
  tOwned<tKRX9OutTimerInterruptDispatcher> dispatcher_;
  tOwned<tKRX9AOTranslator> translator_;
  tOwned<tKRX9OutputFIFOPrimitive> fifo_;
  tOwned<tKRX9OutputTimingControllerPrimitive> timing_;
  tOwned<tKRX9AO_HWTSPControllerPrimitive> singlePoint_;
  tOwnedPointerVector<tIlvarDACPrimitive> dacs_;
  tOwned<tKRX9OutputEventNotifierAdapter> notifier_;
  tKernelTransferResourcePointer kernelTransfer_;
  tMappedIOResourcePointer dmaMappedIO_;
  tMappedIOResourcePointer engineMappedIO_;
  tMappedIOResourcePointer streamMappedIO_;
};

}  // namespace nQelVarnel100
