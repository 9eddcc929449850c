/*
 * Drives one DAC channel and the relays behind it. Settings are only stored until a commit, which
 * enables the output, moves the relays where needed and takes a fresh look at the fault line.
 * Every relay change goes through applyOutputState, which borrows the channel's DAC data register
 * to carry the relay code and leaves it at 0. The fault word is shared with the interrupt path, so
 * its changes are made under a spin lock.
 */
#include "primitives/output/ilvar_dac.h"

#include "frame/rollback.h"
#include "frame/timer.h"
#include "primitives/output/ao_sequences.h"
#include "primitives/translators/translator.h"
#include "regmaps/controller/ao.h"
#include "regmaps/controller/di.h"
#include "regmaps/modules/ilvar/cpld.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tIlvarDACPrimitive";

constexpr u32 kNoOutputState = 0xFFFFFFFF;
constexpr i32 kRestingOutputState = 2;

// The stop behaviours.
constexpr i32 kRestAtStop = 1;
constexpr i32 kHoldAtStop = 2;

/// The relay code that breaks every contact.
constexpr u32 kRelaysSwitching = 2;
constexpr tDuration kRelayTime = 20_ms;

constexpr tTranslationRun kOutputEnables[] = {{0, 0}, {1, 1}, {2, 1}};
constexpr tTranslator translateOutputEnable = {kOutputEnables, 0, {kSource, __LINE__}};
constexpr tTranslationRun kRelayCodes[] = {{0, 3}, {1, 1}, {2, 0}};
constexpr tTranslator translateOutputState = {kRelayCodes, 1, {kSource, __LINE__}};
// The inverse of kRelayCodes: relay code 3 is output state 0, and code 0 is state 2. Code 2 only
// occurs while the relays switch, so it is refused as a mode.
constexpr tTranslationRun kOutputStates[] = {{0, 2}, {1, 1}, {2, kNoOutputState}, {3, 0}};
constexpr tTranslator translateOutputMode = {kOutputStates, kNoOutputState, {kSource, __LINE__}};

}  // namespace

void tIlvarDACPrimitive::setOutputMode(i16 code, u32 mode, tStatus2& status) {
  if (status.isFatal()) return;
  settings_.outputState = static_cast<i32>(translateOutputMode(mode, status));
  applyOutputState(status);
  // The sample must come last, because a relay change ends with 0 in the data register.
  writeSample(code, status);
}

void tIlvarDACPrimitive::setSettings(const tDACChannelSettings& settings, tStatus2& status) {
  if (status.isNotFatal()) settings_ = settings;
}

void tIlvarDACPrimitive::commit(tStatus2& status) {
  if (status.isFatal()) return;
  const u32 enable = translateOutputEnable(settings_.outputEnable, status);
  engine_.reg04CArray.at(channel_, status).setBit6(enable, status).writeBit7(1, status);
  applyOutputState(status);
  if (status.isNotFatal()) engine_.readStatusRegister(status);
  readFaultLine(status);
  // The cleanup runs on a status of its own, since uncommit does nothing under the error that
  // calls for it.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { uncommit(step); });
}

void tIlvarDACPrimitive::stop(tStatus2& status) {
  if (status.isFatal() || settings_.stopBehaviour == kHoldAtStop) return;
  if (settings_.stopBehaviour != kRestAtStop) {
    setTStatus2(status, kBadSelector, {kSource, 124});
    return;
  }
  // The stored settings change too, so a later commit without new settings keeps the resting
  // state.
  settings_.outputState = kRestingOutputState;
  applyOutputState(status);
}

void tIlvarDACPrimitive::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  enableOutput(0, status);
  engine_.readStatusRegister(status);
}

bool tIlvarDACPrimitive::writeSample(i16 code, tStatus2& status) {
  writeAOData(engine_, channel_, code, status);
  return true;
}

void tIlvarDACPrimitive::setSwitch(bool, tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 187}); }

void tIlvarDACPrimitive::enableOutput(u32 enable, tStatus2& status) {
  engine_.reg04CArray.at(channel_, status).writeBit6(enable, status);
}

// Break before make. Between the CPLD's two strobes, the DAC's data register carries the relay code.
void tIlvarDACPrimitive::applyOutputState(tStatus2& status) {
  const u32 code = translateOutputState(settings_.outputState, status);
  if (status.isFatal()) return;
  auto& relays = cpld_.outputMode.at(channel_, status);
  // When the CPLD already reports the wanted code, the relays are left alone: this spares the
  // waiting time and keeps the DAC's present value.
  if (relays.readRegister(status) == code || status.isFatal()) return;

  constexpr bool kForce = true;
  // The output goes off before any contact moves and comes back only after the last one has
  // settled on its new code.
  enableOutput(0, status);
  relays.writeMode(kRelaysSwitching, status, kForce);
  writeSample(0, status);
  // The strobes have one bit for each channel: channel 2 writes 4.
  cpld_.reg008.writeRegister(1u << channel_, status, kForce);
  writeSample(static_cast<i16>(code), status);
  cpld_.reg007.writeRegister(1u << channel_, status, kForce);
  writeSample(0, status);
  // The old contacts get 20 ms to open before the new code closes others.
  tPreciseTimer(kRelayTime, true, &status.word()).waitUntilExpired(&status.word());
  relays.writeRegister(code, status, kForce);
  enableOutput(translateOutputEnable(settings_.outputEnable, status), status);
}

u32 tIlvarDACPrimitive::readFaultBit(tStatus2& status) {
  if (status.isFatal()) return 0;
  // The shifts bind tighter than the mask. For channel 1 the line is 17: 0x20000 shifted by 16 is
  // 2, and the mask 1 << 1 keeps it. The result is thus the channel's own bit, not 0 or 1.
  return lines_.refreshReg0x00(status) >> kFirstFaultLine & 1u << channel_;
}

void tIlvarDACPrimitive::readFaultLine(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  // Reading the line and storing the word happen under one lock, so a change that arrives through
  // addFaultBits in between is not overwritten.
  if (guard) faultWord_ = readFaultBit(status);
}

void tIlvarDACPrimitive::addFaultBits(u32 bits, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) faultWord_ |= bits;
}

}  // namespace nQelPellam100
