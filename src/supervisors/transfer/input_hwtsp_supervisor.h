#pragma once

#include "bus/dma/page_list.h"
#include "bus/status_push/user_memory_handle.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "settings/input_transfer_settings.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/transfer/single_point_codes.h"
#include "supervisors/transfer/software_action_writer.h"

namespace nQelVarnel100 {

/// Out: u64 address and u32 size of the status-push memory, u32 offset of the channel in it, u64 address and u32 size
/// of the ring, all in the calling process.
inline constexpr u32 kControlMapSampleMemory = 0x696E7076;    // "inpv"
inline constexpr u32 kControlUnmapSampleMemory = 0x696E7077;  // "inpw"

/// Runs a hardware-timed single-point input task. It owns the ring, and lets one process map that and the status-push
/// memory, to read points without a request.
class tInputHWTSPControllerSupervisor final
    : public tImplements<tInputHWTSPControllerSupervisor,
                         tReservingSupervisor<tInputHWTSPControllerSettings, tKRX9InputHWTSPControllerPrimitive,
                                              iInputStreamPrimitiveSupervisor>,
                         iSinglePointErrorCheck> {
 public:
  tInputHWTSPControllerSupervisor();

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;
  void interrupt(tStatus2& status) override;
  iInputStream* getStreamPrimitive() override { return primitive(); }
  void checkForErrors(tStatus2& status) override;

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().link.identifier; }
  void applySettings(tKRX9InputHWTSPControllerPrimitive& target, tStatus2& status) override;
  void onInitialize(tStatus2& status) override { softwareActions_.find(runtimeFacade(), status); }
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  /// Null and kBadPointer while nothing is reserved.
  tZorbelInputHWTSPController* controller(tStatus2& status) const;
  void waitForNextClock(const tControlRequest& request, tStatus2& status);
  void checkController(tStatus2& status);
  void mapSampleMemory(const tControlRequest& request, tStatus2& status);
  void unmapSampleMemory(const tControlRequest& request, tStatus2& status);

  tSoftwareActionWriter softwareActions_;
  tKRX9PageList ring_;
  tKRX9UserMemoryHandle ringHandle_;
  tKRX9UserMemoryHandle statusHandle_;
};

}  // namespace nQelVarnel100
