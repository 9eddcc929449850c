#include "supervisors/output/power_amp_supervisor.h"

#include "supervisors/base/auto_controller.h"

namespace nQelVarnel100 {

tPowerAmpSupervisor::tPowerAmpSupervisor() : tImplements(tSupervisorTraits{kNoActions, {"tPowerAmpSupervisor", 205}}) {}

void tPowerAmpSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  static constexpr tControlCode<tPowerAmpSupervisor> kCodes[] = {
      {kControlEnableAmplifier, &tPowerAmpSupervisor::enable},
      {kControlReadAmplifierStatus, &tPowerAmpSupervisor::readStatus},
      {kControlReadAmplifierFault, &tPowerAmpSupervisor::readFault},
  };
  applyAction(request.code, primitive(), status);
  if (!dispatchControl(*this, kCodes, request, status)) refuse(status);
}

void tPowerAmpSupervisor::enable(const tControlRequest& request, tStatus2& status) {
  u32 value = 0;
  if (request.read(status, value)) primitive()->setOutputLine(value, status);
}

void tPowerAmpSupervisor::readStatus(const tControlRequest& request, tStatus2& status) {
  if (request.needsOut(status)) request.write(status, u32{primitive()->isStatusLineLow(status)});
}

void tPowerAmpSupervisor::readFault(const tControlRequest& request, tStatus2& status) {
  // Asking clears the latch, so the answer must have somewhere to go.
  if (!request.needsRoom(sizeof(u32), status)) return;
  const bool faulted = primitive()->getLatchedFlags() != 0 || primitive()->isFaultLineSet(status);
  primitive()->latchInputLine(status);
  request.write(status, u32{faulted});
}

}  // namespace nQelVarnel100
