/*
 * Turns timing signals into fields of reg048 and hands them to the engine's register sequences.
 * Each setter translates first and lets the status carry a refusal: the sequence that follows does
 * nothing under an error, so no half-translated signal reaches the engine. The clear calls and the
 * enable call leave their change in the cache until flushSignals, or another write of reg048,
 * sends it.
 */
#include "primitives/output/ao_translator.h"

#include "primitives/output/ao_sequences.h"
#include "primitives/translators/input_translators.h"
#include "primitives/translators/output_translators.h"
#include "regmaps/controller/ao.h"

namespace nQelPellam100 {

void tKRX9AOTranslator::resetRegisterCaches(tStatus2& status) { resetAOEngineRegisterCache(engine_, status); }

void tKRX9AOTranslator::setSignal0(const tTimingSignal& signal, tStatus2& status) {
  const u32 select = translateOutputLineA(signal.terminal, status);
  // The polarity is translated before the sequence is entered, so its refusal stops the write too.
  // Terminal 0 still programs the select, but with the enable bit off.
  programAOReg048Byte1(engine_, select, translateBoolean(signal.polarity, status), signal.terminal != 0, status);
}

void tKRX9AOTranslator::setSignal1(const tTimingSignal& signal, u32 flag, tStatus2& status) {
  const u32 select = translateOutputLineB(signal.terminal, status);
  programAOReg048Byte2(engine_, select, translateBoolean(signal.polarity, status), flag, status);
}

void tKRX9AOTranslator::setSignal3(const tTimingSignal& signal, tStatus2& status) {
  const u32 select = translateOutputLineC(signal.terminal, status);
  programAOReg048Byte3(engine_, select, translateBoolean(signal.polarity, status), status);
}

void tKRX9AOTranslator::clearSignal3(tStatus2& status) { engine_.reg048.setBits31To26(0, status); }

void tKRX9AOTranslator::setSignal0Enable(u32 value, tStatus2& status) { engine_.reg048.setBit8(value, status); }

void tKRX9AOTranslator::clearSignal1(tStatus2& status) { engine_.reg048.setBits23To18(0, status); }

u32 tKRX9AOTranslator::flushSignals(tStatus2& status) {
  if (status.isFatal()) return 0;
  // Sends the gathered changes in one write, so the engine sees them together; the read then makes
  // sure that they have arrived.
  engine_.reg048.flush(status);
  return engine_.readStatusRegister(status);
}

u32 tKRX9AOTranslator::writeRegister6E(u16 value, tStatus2& status) {
  if (status.isFatal()) return 0;
  engine_.reg06E.writeDirectBits11To0(value, status);
  return engine_.readStatusRegister(status);
}

}  // namespace nQelPellam100
