#pragma once

#include "primitives/output/ao_translator.h"
#include "primitives/output/out_timer_sequences.h"
#include "primitives/timing/source_binding.h"
#include "settings/records/output_timing_data.h"

namespace nQelPellam100 {

/// The analog-output engine's FIFO of 16-bit codes, and the interrupt source that belongs to it.
class tKRX9OutputFIFOPrimitive {
 public:
  /// Everything given must outlive the primitive.
  tKRX9OutputFIFOPrimitive(tOutTimerHandle& timer, tKRX9AOTranslator& translator,
                           tInterruptSourceDispatcher& dispatcher);

  /// The timing controller's record, which the two `program...` operations read; kBadPointer without it.
  void attachSettings(const tOutputTimingData* settings) { settings_ = settings; }
  void programFIFOMode(tStatus2& status);
  /// Loads the sequence of channels.
  void programDataLength(tStatus2& status);

  /// Does not look whether there is room. Answers the bytes written; an odd count is kBadSelector.
  u32 writeData(const void* bytes, u32 byteCount, tStatus2& status);
  void writeZeros(tStatus2& status);

  /// Empties the FIFO.
  void prime(tStatus2& status);
  /// The same, unless that was done since `clearPrimed`.
  void primeOnce(tStatus2& status);
  void clearPrimed() { primed_ = false; }

  bool isFIFOState1(tStatus2& status) { return decodeOutTimerStatus(timer_, status) == tOutputFIFOState::kEmpty; }
  bool isFIFOState2(tStatus2& status) { return decodeOutTimerStatus(timer_, status) == tOutputFIFOState::kHalfFull; }
  bool isFIFOState3(tStatus2& status) { return decodeOutTimerStatus(timer_, status) == tOutputFIFOState::kFull; }
  bool isStatusBit17Set(tStatus2& status);
  /// An update has found the FIFO empty.
  bool isStatusBit26Set(tStatus2& status);

  // Source 13 is listened to while it has an observer or an action.
  void setObserver(iInterruptListener* observer, tStatus2& status);
  void clearObserver(tStatus2& status) { setObserver(nullptr, status); }
  void setSchedulerAction(iSchedulerAction* action, tStatus2& status);
  void enableSource13(tStatus2& status) { source13_.enable(status); }
  void disableSource13(tStatus2& status) { source13_.disable(status); }
  void acknowledgeSource13(tStatus2& status) { source13_.acknowledge(status); }

 private:
  bool requireSettings(tStatus2& status) const;

  tOutTimer& timer_;
  tAO& engine_;
  const tOutputTimingData* settings_ = nullptr;
  tSourceBinding source13_;
  bool primed_ = false;
};

}  // namespace nQelPellam100
