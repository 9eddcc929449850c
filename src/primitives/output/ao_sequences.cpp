/*
 * Brings the cached registers of the analog-output engine to a known start, programs the three
 * signal selects that share reg048, and sends channel list and DAC codes directly. In the select
 * functions the set calls gather fields in the cache, and the closing write call sends the whole
 * word, together with whatever else was set there before. A read of the status register then
 * pushes the posted writes out to the device.
 */
#include "primitives/output/ao_sequences.h"

#include "regmaps/controller/ao.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kIdleChannelControl = 0x80;

}  // namespace

void resetAOEngineRegisterCache(tAO& engine, tStatus2& status) {
  if (status.isFatal()) return;
  engine.reg048.setRegister(0, status);
  for (tRegister& control : engine.reg04CArray) control.setRegister(kIdleChannelControl, status);
  tRegister* const cleared[] = {&engine.reg054, &engine.reg056, &engine.reg05C, &engine.reg060, &engine.reg064,
                                &engine.reg068, &engine.reg069, &engine.reg06A, &engine.reg06C};
  for (tRegister* target : cleared) target->setRegister(0, status);
}

// Touches only bits 8 to 15, so the fields of the other two selects go out again as the cache
// holds them.
void programAOReg048Byte1(tAO& engine, u32 select, u32 flag, bool enable, tStatus2& status) {
  if (status.isFatal()) return;
  engine.reg048.setBits15To10(select, status).setBit9(flag, status).writeBit8(enable, status);
  engine.readStatusRegister(status);
}

void programAOReg048Byte2(tAO& engine, u32 select, u32 flagA, u32 flagB, tStatus2& status) {
  if (status.isFatal()) return;
  engine.reg048.setBits23To18(select, status).setBit17(flagA, status).writeBit16(flagB, status);
  engine.readStatusRegister(status);
}

void programAOReg048Byte3(tAO& engine, u32 select, u32 flag, tStatus2& status) {
  if (status.isFatal()) return;
  engine.reg048.setBits31To26(select, status).writeBit25(flag, status);
  engine.readStatusRegister(status);
}

void writeAOListEntries(tAO& engine, std::span<const u32> entries, tStatus2& status) {
  if (status.isFatal()) return;
  // This write must come before the entries, which all go to one register: their order in the span
  // becomes the order of the list.
  engine.reg044.writeDirectBit0(1, status);
  for (const u32 entry : entries) engine.reg040.writeDirectBits3To0(entry, status);
  engine.readStatusRegister(status);
}

void writeAOData(tAO& engine, u32 channel, i16 code, tStatus2& status) {
  // The widening keeps the sign: code -1 goes out as 0xFFFFFFFF. No status read follows, so the
  // write may still be under way on return.
  engine.reg000Array.at(channel, status).writeDirect(static_cast<u32>(i32{code}), status);
}

}  // namespace nQelPellam100
