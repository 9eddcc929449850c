#pragma once

#include <atomic>

#include "primitives/channels/channel_primitive.h"
#include "settings/records/pxie_8535_channel_data.h"

namespace nQelPellam100 {

class tPXIe_8535FIFOAdapterPrimitive;
class tPxie8535_DspRegMap;
class tPxie8535_FrontEndControlRegMap;

/// The 32 channels of the 8535. The front end needs 100 ms after every change, so a commit takes 300 ms and a disarm
/// 100 ms; a group that reports a fault after that time gives kHardwareTimeout.
class tPXIe_8535ChannelConfigPrimitive final : public iChannelPrimitive {
 public:
  static constexpr u32 kChannelCount = 32;

  tPXIe_8535ChannelConfigPrimitive(tPXIe_8535FIFOAdapterPrimitive& fifo, tPxie8535_FrontEndControlRegMap& frontEnd,
                                   tPxie8535_DspRegMap& dsp)
      : fifo_(fifo), frontEnd_(frontEnd), dsp_(dsp) {}

  /// Settings with a channel that the module lacks are kBadSelector, and nothing of them is kept.
  void setChannelSettings(const tPXIe_8535ChannelConfigData& settings, tStatus2& status);

  void resetFrontEnd(tStatus2& status);
  /// Puts every channel into its idle state, which is the widest range.
  void writeChannelModeMasks(tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override { writeChannelModeMasks(status); }

  /// No step waits for a command.
  void signalEvents(tStatus2&) override {}
  /// There is nothing to halt, so the listener hears at once that the abort is complete.
  void abort(tStatus2& status) override;

  void setCountedEventListener(iSchedulerAction* listener, tStatus2& status) override;
  void setListener(iHardwareEventObserver* listener, tStatus2& status) override;
  void clearListener(tStatus2& status) override { setListener(nullptr, status); }

 private:
  struct tMasks;

  void writeMaskRegisters(const tMasks& masks, tStatus2& status);
  void checkFrontEndStatus(tStatus2& status);

  tPXIe_8535FIFOAdapterPrimitive& fifo_;
  tPxie8535_FrontEndControlRegMap& frontEnd_;
  tPxie8535_DspRegMap& dsp_;
  u64 dspWords_ = 0;
  tSequence<tPXIe_8535ChannelEntry> entries_;
  std::atomic<iHardwareEventObserver*> listener_ = nullptr;
  iSchedulerAction* eventSink_ = nullptr;
};

}  // namespace nQelPellam100
