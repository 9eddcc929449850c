#pragma once

#include <atomic>

#include "frame/sync.h"
#include "primitives/line_resolver.h"
#include "primitives/output/dac_primitive.h"

namespace nQelPellam100 {

class tAO;
class tDI;
class tIlvarCpldRegMap;

/// One channel of an Ilvar: a DAC on the analog-output engine, behind relays that the CPLD switches. It latches the
/// channel's fault line, of whose changes it hears on the interrupt path.
class tIlvarDACPrimitive final : public tImplements<tIlvarDACPrimitive, iDACPrimitive, iAccLineResolver> {
 public:
  /// The digital-input line of channel 0's fault.
  static constexpr u32 kFirstFaultLine = 16;

  /// The maps must outlive the primitive.
  tIlvarDACPrimitive(tAO& engine, tIlvarCpldRegMap& cpld, tDI& lines, u32 channel, tStatus2& status)
      : engine_(engine), cpld_(cpld), lines_(lines), channel_(channel), lock_(status) {}

  u32 getChannel() const { return channel_; }
  /// Puts the channel into its power-up state. The mode is a relay code: 0, 1 or 3; any other is kBadState.
  void setOutputMode(i16 code, u32 mode, tStatus2& status);

  void setSettings(const tDACChannelSettings& settings, tStatus2& status) override;
  /// A failed commit ends with `uncommit`.
  void commit(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  bool writeSample(i16 code, tStatus2& status) override;
  void setSwitch(bool, tStatus2& status) override;

  u32 getFaultWord() const { return faultWord_; }
  bool isFaultLineSet(tStatus2& status) { return readFaultBit(status) != 0; }
  /// The fault word forgets what is no longer on the line.
  void readFaultLine(tStatus2& status);
  void addFaultBits(u32 bits, tStatus2& status);
  void lineChanged(u32 value, tStatus2& status) override { addFaultBits(value, status); }

 private:
  void applyOutputState(tStatus2& status);
  void enableOutput(u32 enable, tStatus2& status);
  u32 readFaultBit(tStatus2& status);

  tAO& engine_;
  tIlvarCpldRegMap& cpld_;
  tDI& lines_;
  const u32 channel_;
  tDACChannelSettings settings_;
  tSpinLock lock_;  // for changes of the fault word
  std::atomic<u32> faultWord_ = 0;
};

}  // namespace nQelPellam100
