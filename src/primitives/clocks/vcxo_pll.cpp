#include "primitives/clocks/vcxo_pll.h"

#include "regmaps/modules/pxie8535_by_id/clocking_control.h"

namespace nQelPellam100 {
namespace {

using tPLL = tOnboardVCXO_PLLPrimitive;

constexpr char kSource[] = "tOnboardVCXO_PLLPrimitive";
constexpr u32 kInterruptBit = 3;

constexpr tPLLOrigins kOrigins = {
    .file = kSource,
    .settingInUse = 133,
    .sourceConflict = 196,
    .notLocked = 255,
    .faultBit6 = 468,
    .faultBit4 = 474,
    .faultBit3 = 480,
    .unlocked = 487,
    .badSource = {kSource, 29},
};

}  // namespace

tPLL::tOnboardVCXO_PLLPrimitive(tPxie8535_ClockingControlRegMap& clocking, tStatus2& status)
    : tModulePLL(kOrigins, kInterruptBit, status), clocking_(clocking) {}

void tPLL::writeCommand(u32 bits, tStatus2& status) { clocking_.reg000.writeDirect(bits, status); }

u32 tPLL::readState(tStatus2& status) {
  clocking_.reg004R.refresh(status);
  return clocking_.reg004R.get();
}

void tPLL::writeSetting(u32 setting, tStatus2& status) { clocking_.reg008.writeBits0to11(setting, status); }

void tPLL::writeReferenceSelect(u32 select, tStatus2& status) { clocking_.reg008.writeBit12(select, status); }

}  // namespace nQelPellam100
