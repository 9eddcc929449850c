#pragma once

#include "settings/task_settings.h"
#include "storage/board/calibration_source.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

// Each takes one u32.
inline constexpr u32 kControlSetCalSourceValue = 920;
inline constexpr u32 kControlSetCalSourceEnabled = 921;

/// Lets a calibration task drive a calibration source. It refuses every action, so its task stops at connected.
class tCalSourceSupervisor final
    : public tImplements<tCalSourceSupervisor, tReservingSupervisor<tCalSourceSettings, iPrimitiveInterface5>> {
 public:
  tCalSourceSupervisor();

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().identifier; }
  void onControl(const tControlRequest& request, tStatus2& status) override;
};

}  // namespace nQelVarnel100
