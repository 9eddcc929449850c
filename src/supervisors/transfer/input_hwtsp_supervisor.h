#pragma once

#include "bus/dma/page_list.h"
#include "bus/status_push/user_memory_handle.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "settings/input_transfer_settings.h"
#include "supervisors/transfer/single_point_supervisor.h"

namespace nQelVarnel100 {

/// Out: u64 address and u32 size of the status-push memory, u32 offset of the channel in it, u64 address and u32 size
/// of the ring, all in the calling process.
inline constexpr u32 kControlMapSampleMemory = 0x696E7076;    // "inpv"
inline constexpr u32 kControlUnmapSampleMemory = 0x696E7077;  // "inpw"

/// Runs a hardware-timed single-point input task. It owns the ring, and lets one process map that and the status-push
/// memory, to read points without a request.
class tInputHWTSPControllerSupervisor final
    : public tImplements<tInputHWTSPControllerSupervisor,
                         tSinglePointSupervisor<tInputHWTSPControllerSettings, tKRX9InputHWTSPControllerPrimitive,
                                                iInputStreamPrimitiveSupervisor>> {
 public:
  tInputHWTSPControllerSupervisor();

  void interrupt(tStatus2& status) override;
  iInputStream* getStreamPrimitive() override { return primitive(); }

 private:
  void applySettings(tKRX9InputHWTSPControllerPrimitive& target, tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;
  void checkClock(tStatus2& status) override;
  void setClockTimeout(u32 milliseconds, tStatus2& status) override;

  void mapSampleMemory(const tControlRequest& request, tStatus2& status);
  void unmapSampleMemory(const tControlRequest& request, tStatus2& status);

  tKRX9PageList ring_;
  tKRX9UserMemoryHandle ringHandle_;
  tKRX9UserMemoryHandle statusHandle_;
};

}  // namespace nQelVarnel100
