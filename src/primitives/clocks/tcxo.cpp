#include "primitives/clocks/tcxo.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "regmaps/modules/interfaces/timebase_freq_measurer.h"

namespace nQelPellam100 {

u32 tResamplingVibrex_TCXOPrimitive::measure(tStatus2& status) {
  if (status.isFatal() || simulated_) return 0;
  if (measurer_.state.readBusy(status)) {
    measurer_.command.writeStop(1, status);
    waitWhileBusy(status);
  }
  measurer_.command.writeStart(1, status);
  waitWhileBusy(status);
  if (status.isFatal()) return 0;

  measurer_.result.refresh(status);
  if (!measurer_.result.getValid()) setTStatus2(status, kMeasurementInvalid, {"tResamplingVibrex_TCXOPrimitive", 68});
  return status.isFatal() ? 0 : measurer_.result.getCount();
}

void tResamplingVibrex_TCXOPrimitive::waitWhileBusy(tStatus2& status) {
  pollUntil({.limit = 1_s, .verdict = tVerdict::kLastRead}, status, [&] { return !measurer_.state.readBusy(status); });
}

}  // namespace nQelPellam100
