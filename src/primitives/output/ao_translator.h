#pragma once

#include "bus/engine_records.h"
#include "frame/device_codes.h"
#include "frame/status.h"
#include "primitives/timing/input_timing_signals.h"

namespace nQelPellam100 {

/// Everything that the output timing controller needs of the analog-output engine around its timer. A refused terminal
/// or polarity is kBadState and programs nothing.
class tKRX9AOTranslator {
 public:
  explicit tKRX9AOTranslator(tAOEngineRecord& engine) : engine_(engine.map) {}

  tAO& getEngine() const { return engine_; }
  void resetRegisterCaches(tStatus2& status);

  void setSignal0(const tTimingSignal& signal, tStatus2& status);
  void setSignal1(const tTimingSignal& signal, u32 flag, tStatus2& status);
  void setSignal3(const tTimingSignal& signal, tStatus2& status);

  // These three change only the cache.
  void clearSignal3(tStatus2& status);
  void setSignal0Enable(u32 value, tStatus2& status);
  void clearSignal1(tStatus2& status);

  // Both answer the posting read.
  u32 flushSignals(tStatus2& status);
  u32 writeRegister6E(u16 value, tStatus2& status);

  i32 getStatusBit11Error() const { return kOutputOverrun; }

 private:
  tAO& engine_;
};

}  // namespace nQelPellam100
