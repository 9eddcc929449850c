#include "supervisors/calibration/tcxo_supervisor.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tResamplingVibrex_TCXOSupervisor";

}  // namespace

tResamplingVibrex_TCXOSupervisor::tResamplingVibrex_TCXOSupervisor()
    : tImplements(tSupervisorTraits{.actions = 0, .unknownCode = {kSource, __LINE__}}) {}

void tResamplingVibrex_TCXOSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  if (request.code != kControlMeasureTCXO) return refuse(status);
  if (primitive() == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (!request.needsOut(status)) return;

  // A failed measurement still answers, with 0. A full block stays the warning that it is.
  const u32 count = primitive()->measure(status);
  runMerged(status, [&](tStatus2& step) { request.out->writeU32(count, step.word()); });
}

}  // namespace nQelVarnel100
