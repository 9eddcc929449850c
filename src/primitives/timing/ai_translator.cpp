/*
 * Translates timing signals into the engine's own terminal numbers and polarity bits and hands
 * them to the register sequences. Each signal has a fixed pair of translation function and
 * register byte, which must be kept together. Errors travel in the status: a failed translation
 * makes the sequence after it return before it touches a register.
 */
#include "primitives/timing/ai_translator.h"

#include "primitives/timing/ai_sequences.h"
#include "primitives/translators/input_translators.h"
#include "regmaps/controller/ai.h"
#include "settings/records/timing_part.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKRX9AITranslator";

// The terminal is translated first and the polarity second, with one status for both. The callers
// unpack the result in this order.
tTimingSignal translate(const tTimingSignal& signal, const tTranslator& terminals, tStatus2& status) {
  return {terminals(signal.terminal, status), translateBoolean(signal.polarity, status)};
}

}  // namespace

void tKRX9AITranslator::resetRegisterCaches(tStatus2& status) { resetAIRegisterCache(engine_, status); }

void tKRX9AITranslator::setDataWidth(const tFifoAdapterSettings& settings, tStatus2& status) {
  if (status.isFatal()) return;
  if (settings.sampleBytes != sizeof(u16) && settings.sampleBytes != sizeof(u32))
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  // The bit is 1 for samples of 4 bytes and 0 for samples of 2.
  engine_.map.reg028.writeBit8(settings.sampleBytes == sizeof(u32), status);
  engine_.map.readStatusRegister(status);
}

// Gives 0 under an error, so a 0 counts as a sample only while the status is good.
u16 tKRX9AITranslator::readData16(tStatus2& status) {
  return status.isFatal() ? 0 : static_cast<u16>(engine_.map.reg008Read16.readDirect(status));
}

u32 tKRX9AITranslator::readData32(tStatus2& status) {
  return status.isFatal() ? 0 : engine_.map.reg008Read.readDirect(status);
}

// Goes to byte 2 of reg02C, which has no flag to set.
void tKRX9AITranslator::setSignalA(const tTimingSignal& signal, tStatus2& status) {
  const auto [terminal, polarity] = translate(signal, translateInputTerminalB, status);
  programAITerminalSelect2C2(engine_, terminal, polarity, status);
}

// Goes to byte 0 of reg02C, together with the flag.
void tKRX9AITranslator::setSignalB(const tTimingSignal& signal, bool flag, tStatus2& status) {
  const auto [terminal, polarity] = translate(signal, translateInputTerminalC, status);
  programAITerminalSelect2C0(engine_, terminal, polarity, flag, status);
}

void tKRX9AITranslator::setSignalC(const tTimingSignal& signal, bool flag, tStatus2& status) {
  const auto [terminal, polarity] = translate(signal, translateInputTerminalD, status);
  programAITerminalSelect2C1(engine_, terminal, polarity, flag, status);
}

// Uses the general input terminals, as setSignalE does, but goes to byte 3 of reg02C and sets no
// flag.
void tKRX9AITranslator::setSignalD(const tTimingSignal& signal, tStatus2& status) {
  const auto [terminal, polarity] = translate(signal, translateInputTerminal, status);
  programAITerminalSelect2C3(engine_, terminal, polarity, status);
}

void tKRX9AITranslator::setSignalE(const tTimingSignal& signal, bool flag, tStatus2& status) {
  const auto [terminal, polarity] = translate(signal, translateInputTerminal, status);
  programAITerminalSelect302(engine_, terminal, polarity, flag, status);
}

// The posting read that pushes the write out to the device also supplies the result; under an
// error that is 0.
u32 tKRX9AITranslator::setConversionOption(u32 value, tStatus2& status) {
  if (status.isFatal()) return 0;
  engine_.map.reg028.writeBit7(value, status);
  return engine_.map.readStatusRegister(status);
}

// Under an error the slot keeps its listeners, so clearing them needs a good status too.
void tKRX9AITranslator::setListeners(u32 source, iInterruptListener* first, iInterruptListener* second,
                                     const tStatus2& status) {
  if (status.isNotFatal()) dispatcher_.getSlot(source).setListeners(first, second);
}

}  // namespace nQelPellam100
