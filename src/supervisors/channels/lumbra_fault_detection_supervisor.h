#pragma once

#include "primitives/channels/lumbra/fault_detection.h"
#include "settings/task_settings.h"
#include "supervisors/base/supervisor.h"
#include "supervisors/reservation/lumbra_board_claim.h"
#include "supervisors/reservation/multi_reserver.h"

namespace nQelVarnel100 {

// Out: u32, the fault status of all channels, as it was before the task's channels were given command A or B.
inline constexpr u32 kControlTakeFaultsA = 908;
inline constexpr u32 kControlTakeFaultsB = 909;

/// Lets a task use the fault detection of a Lumbra module. The tasks of a module must agree on whether it is on.
class tLumbraFaultDetectionSupervisor final
    : public tImplements<tLumbraFaultDetectionSupervisor, tSupervisor<tLumbraFaultDetectionSettings>> {
 public:
  tLumbraFaultDetectionSupervisor();

  /// Ignored from the reservation on.
  void configure(const iPrimitiveSettings& settings, tStatus2& status) override;
  /// Acts whatever the status holds.
  void unreserve(tStatus2& status) override;

 private:
  void onInitialize(tStatus2& status) override;
  void onConfigure(tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void release(tStatus2& status);

  // The handlers of the control codes.
  void commit(const tControlRequest& request, tStatus2& status);
  void start(const tControlRequest& request, tStatus2& status);
  void uncommit(const tControlRequest& request, tStatus2& status);
  void takeFaults(const tControlRequest& request, tStatus2& status);
  /// Null, with kBadPointer, while nothing is reserved.
  tLumbraFaultDetectionPrimitive* requireDetection(tStatus2& status) const;

  tLumbraBoardClaim generalPurposeB_;
  tLumbraBoardClaim generalPurposeC_;
  tGeneralIdentifier detectionIdentifier_;
  tSingularReserver<tLumbraFaultDetectionPrimitive> detection_;
  tMultiReserver reservers_;  // all but B, whose refusal has an error of its own
};

}  // namespace nQelVarnel100
