#pragma once

#include <optional>

#include "bus/single_point/transfer_wait.h"
#include "primitives/transfer/base_input_immediate_transfer.h"
#include "primitives/transfer/sample_ready_event.h"

namespace nQelPellam100 {

class iInputImmediateTransferPrimitiveFactory : public tImplements<iInputImmediateTransferPrimitiveFactory> {
 public:
  /// Null on failure.
  virtual tBaseInputImmediateTransferPrimitive* createPrimitive(tStatus2& status) = 0;
  /// Clears the pointer; null is harmless.
  virtual void destroyPrimitive(tBaseInputImmediateTransferPrimitive*& primitive) = 0;
};

}  // namespace nQelPellam100

namespace nQelVarnel100 {

/// Reads points straight from the FIFO adapter. Unless the hardware paces them, it starts each conversion itself.
class tInputImmediateTransferPrimitive final
    : public tImplements<tInputImmediateTransferPrimitive, tBaseInputImmediateTransferPrimitive> {
 public:
  /// Answers the number of whole points. After a time-out the controller is armed afresh, with an empty FIFO.
  u32 read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) override;

  /// Must come before the controller's own commit, which installs the listener of the event mode.
  void commit(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  void abort(tStatus2& status) override;

 private:
  void checkRead(u32 points, u32 bufferSize, tStatus2& status) const;
  // These answer kMet also when an error ends them.
  tWaitResult readPoint(u8*& cursor, tTransferDeadline& deadline, tStatus2& status);
  tWaitResult startConversion(tTransferDeadline& deadline, tStatus2& status);
  tWaitResult waitForValue(tTransferDeadline& deadline, tStatus2& status);
  void takeValue(u8*& cursor, tStatus2& status);
  tTransferWait polling() const;

  tSampleReadyEvent sampleReady_;
  bool sleptInVain_ = false;  // the read in progress ran out of time while it waited for that event
  /// From commit to uncommit.
  std::optional<tWaitMode> waitMode_;
};

class tInputImmediateTransferPrimitiveFactory final
    : public tImplements<tInputImmediateTransferPrimitiveFactory, iInputImmediateTransferPrimitiveFactory> {
 public:
  tBaseInputImmediateTransferPrimitive* createPrimitive(tStatus2& status) override;
  void destroyPrimitive(tBaseInputImmediateTransferPrimitive*& primitive) override;
};

}  // namespace nQelVarnel100
