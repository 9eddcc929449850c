#include "supervisors/output/ilvar_dac_supervisor.h"
#include "frame/class_instances.h"

namespace nQelVarnel100 {

tIlvarDACPrimitive* castToIlvarDACPrimitive(tObject* object, i32& status) {
  if (status < 0) return nullptr;
  return checkedCast<tIlvarDACPrimitive>(object, status);
}

void tIlvarDACSupervisor::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  if (getStreamPrimitive() == nullptr) return tAO_DACSupervisor::control(code, in, out, status);
  stateMachine().bracketControl(code, status, [&] {
    if (code == kControlReadFaultsOfState0 || code == kControlReadFaultsOfState1) {
      reportFaults({code, in, out}, status);
    } else {
      tAO_DACSupervisor::control(code, in, out, status);
    }
  });
}

void tIlvarDACSupervisor::reportFaults(const tControlRequest& request, tStatus2& status) {
  // Asking clears the latches, so the answer must have somewhere to go.
  if (!request.needsRoom(sizeof(u32), status)) return;
  const i32 outputState = request.code == kControlReadFaultsOfState0 ? 0 : 1;
  const tDACPrimitives& dacs = *getStreamPrimitive();

  u32 mask = 0;
  for (u32 index = 0; index < dacs.size(); ++index) {
    tIlvarDACPrimitive* const dac = castToIlvarDACPrimitive(dacs[index], status.word());
    const tDACChannelRecord* const record = settings().getChannelRecord(index, status);
    if (status.isFatal()) return;
    if (record->settings.outputState != outputState) continue;
    if (dac->getFaultWord() == 0 && !dac->isFaultLineSet(status)) continue;
    mask |= 1u << dac->getChannel();
    dac->readFaultLine(status);
  }
  request.write(status, mask);
}

}  // namespace nQelVarnel100
