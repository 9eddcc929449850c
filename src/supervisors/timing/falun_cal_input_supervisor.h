#pragma once

#include "primitives/engines/falun_cal_input_engine.h"
#include "primitives/engines/resampling_engine.h"
#include "settings/timing_settings.h"
#include "supervisors/base/supervisor.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "supervisors/reservation/multi_reserver.h"
#include "supervisors/reservation/singular_reserver.h"

namespace nQelVarnel100 {

// Each changes a selection of the running calibration input. In: i32, the new value.
inline constexpr u32 kControlSetCalChannelConfiguration = 3233;
inline constexpr u32 kControlSetCalTimingEngineMode = 3234;

/// Holds Falun's calibration input for a task, and with it the timing engine whose FIFO it borrows. Codes that it does
/// not know are ignored.
class tFalunCalAITimingEngineSupervisor final
    : public tImplements<tFalunCalAITimingEngineSupervisor, tSupervisor<tFalunCalAITimingEngineSettings>> {
 public:
  tFalunCalAITimingEngineSupervisor() : tImplements({.actions = kAllActions, .unknownCode = {}}) {}

  /// Null while nothing is reserved.
  tFalunCalAITimingEnginePrimitive* getTimingEnginePrimitive() const { return timingReserver_.getPrimitive(); }

 private:
  static constexpr i32 kLendingEngine = 1;

  void onInitialize(tStatus2& status) override;
  void onConfigure(tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void applySettings(tStatus2& status);
  void setChannelConfiguration(const tControlRequest& request, tStatus2& status);
  void setTimingEngineMode(const tControlRequest& request, tStatus2& status);

  tGeneralIdentifier engineIdentifier_;
  tMutableNumberIdentifier engineNumber_{kLendingEngine};
  tSingularReserver<tResamplingVibrexTimingEnginePrimitive> engineReserver_;
  tSingularReserver<tFalunCalAITimingEnginePrimitive> timingReserver_;
  tMultiReserver reservers_;
};

}  // namespace nQelVarnel100
