/*
 * Acts out a module reload: a control write clears the loaded state and stops a load under way,
 * and with the start bit set a new load normally finishes 200 us later.
 */
#include "model/bridge/boot_control.h"

namespace model {
namespace {

constexpr u32 kStartLoad = bit(0);
constexpr u32 kLoaded = 1;
constexpr tTime kLoadTime = 200us;

}  // namespace

tBootControl::tBootControl(tBoard& board) : tDevice(board) {
  readable(0x058, state);
  onWrite<u32>(0x058, [this](u32 value) { control(value); });
  readable(0x410, linkStatus);
}

void tBootControl::control(u32 value) {
  state = 0;
  loading_.stop();
  if (!(value & kStartLoad) || neverFinishesLoading) return;
  loading_.once(kLoadTime, [this] {
    state = kLoaded;
    ++loadsFinished_;
  });
}

}  // namespace model
