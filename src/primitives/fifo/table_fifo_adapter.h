#pragma once

#include <atomic>

#include "primitives/fifo/fifo_adapter.h"
#include "primitives/primitive.h"
#include "settings/records/timing_part.h"

namespace nQelPellam100 {

class iRegisterBus;

// The modes of a timing part.
inline constexpr i32 kOutputTimingMode = 1;
inline constexpr i32 kInputTimingMode = 2;

/// A listener place that the interrupt path may use while a task changes it.
class tErrorListener {
 public:
  void set(iInterruptListener* listener, const tStatus2& status) {
    if (status.isNotFatal()) listener_ = listener;
  }
  bool isSet() const { return listener_ != nullptr; }
  void notify() const {
    if (iInterruptListener* const listener = listener_) listener->onInterrupt();
  }

 private:
  std::atomic<iInterruptListener*> listener_ = nullptr;
};

/// What the FIFO adapters of the resampling modules and the 8535 share: a table that orders the channels of a sample,
/// loaded from a timing part, a flush that takes time, and error interrupts that are on only while somebody listens.
class tTableFIFOAdapter : public iHardwarePrimitive, public iFIFOAdapter {
 public:
  bool isEmpty(tStatus2& status) final;
  bool readStatusBit2(tStatus2& status) final;
  /// kFIFOTimeout after a second.
  void flushFifo(tStatus2& status) final;
  u16 readData16(tStatus2& status) final;
  u32 readData32(tStatus2& status) final;
  /// These adapters take their settings through `setTimingSettings`.
  void attachSettings(const tFifoAdapterSettings*, tStatus2&) override {}

  void setListener(iInterruptListener* listener, tStatus2& status) final { listener_.set(listener, status); }
  void clearListener(tStatus2& status) final { listener_.set(nullptr, status); }

 protected:
  /// Samples are read at the start of `dataPort`.
  explicit tTableFIFOAdapter(iRegisterBus& dataPort) : dataPort_(dataPort) {}

  /// Nothing under an error. A lost allocation is reported by the next commit.
  void storeTiming(const tVibrexTimingPart& timing, const tStatus2& status);
  const tVibrexTimingPart& timing() const { return timing_; }
  /// Reports `code` unless the stored mode is input; true when the status is then free of errors.
  bool requireInputMode(i32 code, const tOrigin& origin, tStatus2& status) const;
  /// Writes the length of the first channel list, with what else was set in that register, and then its entries.
  void loadTable(tStatus2& status);

  const tErrorListener& listener() const { return listener_; }

  /// Starts a flush, and does not wait.
  virtual void strobeFlush(tStatus2& status) = 0;

 private:
  virtual u32 readState(tStatus2& status) = 0;
  virtual void writeLastPosition(u32 position, tStatus2& status) = 0;
  virtual void writeTableEntry(u32 position, u32 channel, tStatus2& status) = 0;

  tVibrexTimingPart timing_;
  iRegisterBus& dataPort_;
  tErrorListener listener_;
};

}  // namespace nQelPellam100
