#pragma once

#include "primitives/output/output_timing_controller.h"
#include "settings/output_settings.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

/// In: u32 ticks. Out: u32, 1 when the running task took them.
inline constexpr u32 kControlSetUpdatePeriod = 257;
/// Out: u64, the number of samples generated; u32, the status code.
inline constexpr u32 kControlGetGeneratedCountAndStatus = 258;
/// Out: u64, the number of samples generated.
inline constexpr u32 kControlGetGeneratedCount = 0x68686F6D;  // "hhom"
inline constexpr u32 kControlPrimeFIFO = 0x68686F7A;          // "hhoz"

class iOutputTimingControllerSupervisor : public tImplements<iOutputTimingControllerSupervisor, iPrimitiveSupervisor> {
 public:
  /// Null while nothing is reserved.
  virtual tKRX9OutputTimingControllerPrimitive* getPrimitive() = 0;
};

/// Takes the output timing controller through a task, and tells a linked scheduler action of its updates.
class tOutputTimingControllerSupervisor final
    : public tImplements<tOutputTimingControllerSupervisor,
                         tReservingSupervisor<tOutputTimingControllerSettings, tKRX9OutputTimingControllerPrimitive,
                                              iOutputTimingControllerSupervisor>> {
 public:
  tOutputTimingControllerSupervisor();

  tKRX9OutputTimingControllerPrimitive* getPrimitive() override { return primitive(); }

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().link.identifier; }
  void applySettings(tKRX9OutputTimingControllerPrimitive& controller, tStatus2& status) override;
  void onLink(iSupervisorLookup& peers, tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onUnlink(tStatus2&) override { action_ = nullptr; }
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void checkCommit(tStatus2& status) const;
  void setUpdatePeriod(const tControlRequest& request, tStatus2& status);
  void reportCount(const tControlRequest& request, tStatus2& status);

  u32 linkedID_ = kNoRuntimePrimitiveID;
  iSchedulerAction* action_ = nullptr;
  bool started_ = false;
};

}  // namespace nQelVarnel100
