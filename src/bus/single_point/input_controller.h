#pragma once

#include "bus/dma/direct_dma_map.h"
#include "bus/dma/dma_channel.h"
#include "bus/dma/scatter_gather_list.h"
#include "bus/single_point/error_resolver.h"
#include "bus/single_point/transfer_wait.h"

namespace nQelPellam100 {

class tKRX9PageList;
class tStatusPushMemoryManager;
class tStreamCircuitRegMap;

/// What a single-point input works with. All of it must outlive the controller.
struct tInputHWTSPHardware {
  tStatusPushMemoryManager& statusPush;
  u32 statusPushChannel;
  tStreamCircuitRegMap& streamCircuit;
  tZorbelDMAChannel& dmaChannel;
  /// The driver's transfer size word.
  u32 listChunkSize;
  /// The driver's counter parameter word.
  u32 maximumTransferSize;
  iHWTSPErrorResolver& errorResolver;
  tDMAConfiguration& dmaConfiguration;
};

/// Hardware-timed single-point input. A stream circuit writes each sample into a ring in host memory, as a record of
/// its values and a 24-bit counter that goes down by one; status push delivers the newest counter and the error bits.
/// So a read touches the device only to hand the ring's bytes back. The owner serialises all calls but `abort`.
class tZorbelInputHWTSPController final : private iDMAChannelListener {
 public:
  static constexpr u32 kErrorBits = 0xFF000000;

  /// These come from user mode, and are checked where they are used.
  struct tParameters {
    tWaitMode sampleWaitMode = tWaitMode::kBusy;
    tWaitMode dataWaitMode = tWaitMode::kBusy;
    u32 valuesPerSample = 1;
    u32 valueBytes = 2;  // in the caller's buffer: 2 or 4
    u32 slotBytes = 4;   // in the ring
    bool skipCheckEnabled = false;
    bool skipIsWarning = false;
    u32 skipThreshold = 0xFFFFFFFF;  // so many reads after the start may be late
    bool preCount = false;           // the counter runs one sample ahead
    u32 errorMask = kErrorBits;
    u32 preCountErrorMask = 0;
  };

  /// The owner signals the event at each sample clock.
  tZorbelInputHWTSPController(const tInputHWTSPHardware& hardware, const tEvent& sampleEvent, tStatus2& status);
  ~tZorbelInputHWTSPController() override;

  tParameters& parameters() { return parameters_; }
  void setErrorCheckTimeout(u32 timeoutMs) { errorCheckTimeoutMs_ = timeoutMs; }

  /// Takes the DMA channel's events and sizes the ring; kBadSelector for sizes that make no ring.
  void attachDMAChannel(tStatus2& status);
  void releaseDMAChannel(tStatus2& status);
  u32 getRingBytes() const { return ringBytes_; }

  /// The pages must stay allocated until `detachSampleBuffer`.
  void setSampleBuffer(tKRX9PageList& pages, tStatus2& status);
  void detachSampleBuffer();

  void configureStreamCircuit(tStatus2& status);
  void restoreStreamCircuit(tStatus2& status);

  /// Starts the acquisition. Neither this nor the stop leaves anything running when it fails.
  void configureStatusPush(tStatus2& status);
  void stopAcquisition(tStatus2& status);

  /// Waits for a new sample and copies the newest one. Answers 1 when it did, which a late report does not undo.
  u32 readSample(void* values, u32 timeoutMs, tStatus2& status);
  /// Waits for the next sample clock, and reports when one has passed since the last wait.
  void checkErrors(tStatus2& status);

  /// Ends every wait, without an error, until the next start.
  void abort();

  tStatusPushMemoryManager& getStatusPushManager() const { return hardware_.statusPush; }
  u32 getStatusPushChannel() const { return hardware_.statusPushChannel; }

 private:
  void onStopped() override {}
  void onListEnded() override {}
  void onFailed(u32) override {}
  void onByteCountReached() override { dataEvent_.signal(); }

  u64 getDataBytes() const { return u64{parameters_.valuesPerSample} * parameters_.slotBytes; }
  u64 getRecordBytes() const { return getDataBytes() + sizeof(u32); }
  bool recordsFitRing() const;

  void abandonRun();
  void resolveErrors(u32 statusWord, u32 mask, tStatus2& status) const;
  bool waitForSample(u32 staleCounter, tTransferDeadline& deadline, u32& statusWord, tStatus2& status);
  bool isRecordComplete(const u8* record) const;
  bool waitForRecord(const u8* record, u64 byteCount, tTransferDeadline& deadline, tStatus2& status);
  void copyValues(const u8* record, void* values, tStatus2& status) const;
  void checkForSkip(tStatus2& status) const;

  const tInputHWTSPHardware hardware_;
  const tEvent& sampleEvent_;
  tEvent dataEvent_;
  std::atomic<bool> abort_ = false;

  tParameters parameters_;
  u32 errorCheckTimeoutMs_ = kWaitForever;
  // The modes that the last `configureStreamCircuit` accepted.
  tTransferWait sampleWait_{tWaitMode::kBusy, sampleEvent_, abort_};
  tTransferWait dataWait_{tWaitMode::kBusy, dataEvent_, abort_};

  u32 minimumRingBytes_ = 0;
  u32 ringSlots_ = 1;
  u32 ringBytes_ = 0;
  u8* ring_ = nullptr;
  bool channelAttached_ = false;
  tZorbelSgl list_;
  tDirectDMAMap map_;

  const volatile u32* statusWord_ = nullptr;
  u32 lastCounter_ = 0;      // the newest one seen
  u32 expectedCounter_ = 0;  // that of the last record read
  u32 slot_ = 0;             // of that record
  u64 bytesConsumed_ = 0;
  u32 readsSinceStart_ = 0;

  struct tCircuitState {
    u32 transferSizes = 0;
    u32 bits1To0Of828 = 0;
    u32 bit31Of820 = 0;
  } saved_;
};

}  // namespace nQelPellam100
