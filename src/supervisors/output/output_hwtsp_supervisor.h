#pragma once

#include "bus/status_push/user_memory_handle.h"
#include "primitives/output/output_hwtsp_controller.h"
#include "settings/output_settings.h"
#include "supervisors/transfer/single_point_supervisor.h"

namespace nQelVarnel100 {

/// Out: u64 address and u32 size of the status-push memory in the calling process, u32 offset of the channel in it.
inline constexpr u32 kControlMapStatusMemory = 259;
inline constexpr u32 kControlUnmapStatusMemory = 260;

/// Runs a hardware-timed single-point output task. It lets one process map the status-push memory, to follow the
/// updates without a request.
class tOutputHWTSPControllerSupervisor final
    : public tImplements<tOutputHWTSPControllerSupervisor,
                         tSinglePointSupervisor<tOutputHWTSPControllerSettings, tKRX9OutputHWTSPControllerPrimitive,
                                                iOutputStreamPrimitiveSupervisor>> {
 public:
  tOutputHWTSPControllerSupervisor();

  void interrupt(tStatus2& status) override;
  iOutputStream* getStreamPrimitive() override { return primitive(); }

 private:
  void applySettings(tKRX9OutputHWTSPControllerPrimitive& target, tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;
  void checkClock(tStatus2& status) override;
  void setClockTimeout(u32 milliseconds, tStatus2& status) override;

  void mapStatusMemory(const tControlRequest& request, tStatus2& status);
  void unmapStatusMemory(const tControlRequest& request, tStatus2& status);

  tKRX9UserMemoryHandle statusHandle_;
};

}  // namespace nQelVarnel100
