#pragma once

#include "bus/status_push/user_memory_handle.h"
#include "primitives/output/output_hwtsp_controller.h"
#include "settings/output_settings.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/transfer/single_point_codes.h"
#include "supervisors/transfer/software_action_writer.h"

namespace nQelVarnel100 {

/// Out: u64 address and u32 size of the status-push memory in the calling process, u32 offset of the channel in it.
inline constexpr u32 kControlMapStatusMemory = 259;
inline constexpr u32 kControlUnmapStatusMemory = 260;

/// Runs a hardware-timed single-point output task. It lets one process map the status-push memory, to follow the
/// updates without a request.
class tOutputHWTSPControllerSupervisor final
    : public tImplements<tOutputHWTSPControllerSupervisor,
                         tReservingSupervisor<tOutputHWTSPControllerSettings, tKRX9OutputHWTSPControllerPrimitive,
                                              iOutputStreamPrimitiveSupervisor>,
                         iSinglePointErrorCheck> {
 public:
  tOutputHWTSPControllerSupervisor();

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;
  void interrupt(tStatus2& status) override;
  iOutputStream* getStreamPrimitive() override { return primitive(); }
  void checkForErrors(tStatus2& status) override;

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().link.identifier; }
  void applySettings(tKRX9OutputHWTSPControllerPrimitive& target, tStatus2& status) override;
  void onInitialize(tStatus2& status) override { softwareActions_.find(runtimeFacade(), status); }
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  /// Null and kBadPointer while nothing is reserved.
  tZorbelOutputHWTSPController* controller(tStatus2& status) const;
  void waitForNextClock(const tControlRequest& request, tStatus2& status);
  void checkLastWrite(tStatus2& status);
  void mapStatusMemory(const tControlRequest& request, tStatus2& status);
  void unmapStatusMemory(const tControlRequest& request, tStatus2& status);

  tSoftwareActionWriter softwareActions_;
  tKRX9UserMemoryHandle statusHandle_;
};

}  // namespace nQelVarnel100
