#pragma once

#include <qel/acquisition/streams.h>

#include "frame/timer.h"
#include "primitives/output/output_timing_controller.h"
#include "settings/records/output_transfer_data.h"

namespace nQelVarnel100 {

/// The stream of a hardware-timed output task that is fed by the processor: it moves scans into the output FIFO, and
/// polls while that is full. `abort` comes from another thread.
class tOutputFIFOTransferPrimitive final : public tImplements<tOutputFIFOTransferPrimitive, iOutputStream, iTaskSteps> {
 public:
  void setSettings(const tOutputFIFOTransferData& settings) { settings_ = settings; }
  /// Null takes the FIFO away.
  void setTimingController(tKRX9OutputTimingControllerPrimitive* controller, tStatus2& status);

  /// Counts only the scans that went out whole. A finite generation takes no more than it has left.
  u32 write(u32 scans, u32 timeoutMs, const void* data, u32 dataSize, tStatus2& status) override;
  u32 writeInPlace(tStatus2& status) override;
  /// Ends every write with kOperationAborted, until the next commit.
  void abort() { abortRequested_ = true; }

  void commit(tStatus2& status) override;
  void start(tStatus2& status) override;
  // These three are refused.
  void arm(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;

 private:
  void checkRequest(u32 scans, u32 dataSize, tStatus2& status) const;
  bool mayGoOn(tPreciseTimer& timer, const tStatus2& status) const;
  bool sendScan(const u8* scan, tPreciseTimer& timer, tStatus2& status);

  tOutputFIFOTransferData settings_;
  tKRX9OutputFIFOPrimitive* fifo_ = nullptr;
  std::atomic<bool> abortRequested_ = false;
  u64 scansWritten_ = 0;
  bool finished_ = false;
};

}  // namespace nQelVarnel100
