#include "primitives/clocks/resampling_pll.h"

#include "regmaps/modules/interfaces/clocking_control.h"

namespace nQelPellam100 {
namespace {

using tPLL = tResamplingVibrex_PLLPrimitive;

constexpr tPLLOrigins kOrigins = {
    .file = "tResamplingVibrex_PLLPrimitive",
    .settingInUse = 121,
    .sourceConflict = 184,
    .notLocked = 242,
    .faultBit6 = 453,
    .faultBit4 = 459,
    .faultBit3 = 465,
    .unlocked = 472,
    .badSource = {"pllenumtranslators", 30},
};

}  // namespace

tPLL::tResamplingVibrex_PLLPrimitive(iPXIe8676_ClockingControlRegMap& clocking, u32 interruptBit, tStatus2& status)
    : tModulePLL(kOrigins, interruptBit, status), clocking_(clocking) {}

u32 tPLL::getConfiguredValue(tStatus2& status) { return getSetting({kOrigins.file, 289}, status); }

void tPLL::writeCommand(u32 bits, tStatus2& status) { clocking_.command.writeValue(bits, status); }

u32 tPLL::readState(tStatus2& status) { return clocking_.state.readValue(status); }

void tPLL::writeSetting(u32 setting, tStatus2& status) { clocking_.configuration.writeSetting(setting, status); }

void tPLL::writeReferenceSelect(u32 select, tStatus2& status) {
  clocking_.configuration.writeReferenceMode(select, status);
}

}  // namespace nQelPellam100
