/*
 * Models three register blocks: excitation flags, a DSP coefficient loader and an analog board.
 * Commands change members that the read registers expose directly, while one-shot timers supply
 * the busy times and the delayed results of the analog board.
 */
#include "model/modules/resampling/lumbra_front_end.h"

namespace model {
namespace {

constexpr u32 kBeginLoad = bit(31);

constexpr u32 kSelect = bit(12);
constexpr u32 kApplyCalibration = bit(16);
constexpr u32 kFaultCommands = 0x18181818;
constexpr u32 kMeasure = bit(13);
constexpr u32 kBusy = bit(14);

}  // namespace

tLumbraExcitation::tLumbraExcitation(tBoard& board, u32 base) : tDevice(board, base) {
  // Bit n sets flag n and bit n + 1 clears it; the clear wins if both are written. Bits outside
  // kFlags are dropped.
  onWrite<u32>(0x20, [this](u32 commands) { state_ = (state_ | commands) & ~(commands >> 1) & kFlags; });
  readable(0x20, state_);
  storage(0x28, selectors);
}

tLumbraDsp::tLumbraDsp(tBoard& board, u32 base) : tDevice(board, base) {
  onWrite<u32>(0x00, [this](u32 value) {
    control_ = value & ~kBeginLoad;
    // Any control write without bit 31 ends the load and keeps the coefficients received so far.
    loading_ = (value & kBeginLoad) != 0;
    if (loading_) coefficients.clear();
  });
  readable(0x00, control_);
  onWrite<u32>(0x0C, [this](u32 word) {
    if (loading_) coefficients.push_back(static_cast<i32>(word));
  });
}

tLumbraAnalogBoard::tLumbraAnalogBoard(tBoard& board, u32 base) : tDevice(board, base) {
  for (u32 channel = 0; channel < channels_.size(); ++channel) {
    onWrite<u32>(4 * channel, [this, channel](u32 value) {
      channels_[channel] = value & ~kApplyCalibration;
      if ((value & kSelect) == 0) return;
      // The channels share one timer: another select within 100us restarts the wait, and its end
      // clears kSelect in all of them.
      selecting_.once(100us, [this] {
        for (u32& state : channels_) state &= ~kSelect;
      });
    });
    readable(4 * channel, channels_[channel]);
  }
  onWrite<u32>(0x10, [this](u32 commands) { faults &= ~(commands & kFaultCommands); });
  readable(0x10, faults);
  onWrite<u32>(0x14, [this](u32 value) { writeControl(value); });
  onRead<u32>(0x14,
              [this] { return control_ | (measuring_.isRunning() ? kMeasure : 0) | (busy_.isRunning() ? kBusy : 0); });
  for (u32 i = 0; i < results_.size(); ++i) readable(0x2C + 4 * i, results_[i]);
}

void tLumbraAnalogBoard::writeControl(u32 value) {
  // These two bits come from the timers on a read, so they are not stored.
  control_ = value & ~(kMeasure | kBusy);
  busy_.once(50us, [] {});
  if ((value & kMeasure) == 0) return;
  // Results read 0 until the 200us are over, and measurements is copied only then.
  results_ = {};
  measuring_.once(200us, [this] { results_ = measurements; });
}

}  // namespace model
