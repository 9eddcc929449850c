#pragma once

#include "primitives/output/dac_primitive.h"
#include "settings/dac_settings.h"
#include "supervisors/base/supervisor.h"
#include "supervisors/reservation/multi_reserver.h"
#include "supervisors/reservation/singular_reserver.h"

namespace nQelVarnel100 {

// The switch of the task's first DAC.
inline constexpr u32 kControlDACSwitchOn = 257;
inline constexpr u32 kControlDACSwitchOff = 258;

class iAO_DACSupervisor : public tImplements<iAO_DACSupervisor, iPrimitiveSupervisor> {
 public:
  /// Null while nothing is reserved.
  virtual const tDACPrimitives* getStreamPrimitive() = 0;
};

/// Owns the DACs of an output task. A reservation, a commit and a start reach all of them or none; a stop ends at the
/// first that fails, and an uncommit goes on. While they are reserved, their number cannot change.
class tAO_DACSupervisor
    : public tImplements<tAO_DACSupervisor, tSupervisor<tAORefactorDACSettings, iAO_DACSupervisor>> {
 public:
  tAO_DACSupervisor();

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;
  void interrupt(tStatus2& status) override;
  const tDACPrimitives* getStreamPrimitive() override { return reserved_ ? &dacs_ : nullptr; }

 private:
  void checkSettings(const tAORefactorDACSettings& offered, tStatus2& status) override;
  void onConfigure(tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void applySettings(tStatus2& status);
  void applyActionToAll(u32 code, tStatus2& status);

  tSequence<tSingularReserver<iDACPrimitive>> reservers_;
  tMultiReserver allReservers_;
  tDACPrimitives dacs_;
  bool reserved_ = false;
};

}  // namespace nQelVarnel100
