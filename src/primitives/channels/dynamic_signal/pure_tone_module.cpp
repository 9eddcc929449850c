/*
 * Copies a task's pure-tone records and, on commit, writes each one to the generator of its
 * channel. A record goes through checks, tone increments, generator controls and PID registers,
 * and the command that switches the output comes last. The helpers pass the status along without
 * testing it, so program decides whether to go on before the first of them runs.
 */
#include "primitives/channels/dynamic_signal/pure_tone_module.h"

#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/interfaces/analog_interface.h"
#include "regmaps/modules/puretone/generator_set.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tPXIe_8676AOPuretoneChanConfigModule";

// Shorter lists are padded with zero up to this count: with two increments, tones 0 and 1 get them
// and tones 2 to 6 get 0, so no value from an earlier task stays behind.
constexpr u32 kToneCount = 7;

// Splits a 64-bit value over two 32-bit registers, low half first: 0x0000000500000007 puts 7 in
// low and 5 in high.
void writeHalves(tRegister& low, tRegister& high, u64 value, tStatus2& status) {
  low.writeRegister(static_cast<u32>(value), status);
  high.writeRegister(static_cast<u32>(value >> 32), status);
}

/// The tones that the list does not reach are silent.
u64 valueOf(const tSequence<u64>& values, u32 tone) { return tone < values.size() ? values[tone] : 0; }

void programTones(tPuretoneGeneratorMaps& maps, const tPureToneRecord& record, tStatus2& status) {
  const auto write = [&](auto& low, auto& high, u32 tone, u64 value) {
    writeHalves(low.at(tone, status), high.at(tone, status), value, status);
  };
  auto& running = maps.phaseIncrements;
  auto& initial = maps.initialPhaseIncrements;

  writeHalves(maps.generator.reg030, maps.generator.reg034, record.phase, status);
  for (u32 tone = 0; tone < kToneCount; ++tone) {
    write(running.firstLow, running.firstHigh, tone, valueOf(record.phaseIncrements, tone));
  }
  for (u32 tone = 0; tone < kToneCount; ++tone) {
    write(running.secondLow, running.secondHigh, tone, valueOf(record.secondPhaseIncrements, tone));
  }
  for (u32 tone = 0; tone < kToneCount; ++tone) {
    write(initial.secondLow, initial.secondHigh, tone, valueOf(record.initialPhaseIncrements, tone));
    // A record has just one list of initial increments, which goes to the second pair. The first
    // pair is cleared, so that it does not keep old contents.
    write(initial.firstLow, initial.firstHigh, tone, 0);
  }
}

void programGenerator(tPuretoneGeneratorRegMap& generator, const tPureToneRecord& record, tStatus2& status) {
  generator.reg008.writeRegister(record.control0, status);
  generator.writeReg0x0CBits3To0(record.control1, status);
  generator.writeReg0x20Bits22To0(record.control2, status);
  generator.writeReg0x24Bits23To0(record.control3, status);
  writeHalves(generator.reg028, generator.reg02C, record.control4And5, status);
  generator.writeReg0x10Bit0(1, status);

  generator.writeReg0x18Bits9To0(record.control6, status, true);
  // The whole sequence goes through one register, so the order of the list is the order of the
  // writes and must be kept.
  for (const u32 value : record.loadSequence) generator.reg01C.writeRegister(value, status, true);
}

void programLoop(tPuretoneGeneratorMaps& maps, const tPureToneRecord& record, tStatus2& status) {
  // The first list sets the count for all three. Indexing the other two with it relies on the
  // length checks in program.
  for (u32 i = 0; i < record.pidCoefficientsA.size(); ++i) {
    maps.pidCoefficients.first.at(i, status).writeRegister(record.pidCoefficientsA[i], status);
    maps.pidCoefficients.second.at(i, status).writeRegister(record.pidCoefficientsB[i], status);
    maps.pidCoefficients.third.at(i, status).writeRegister(record.pidCoefficientsC[i], status);
  }
  maps.pidStatus.writeReg0x18Bits9To0(record.pidSetting0, status);
  maps.pidStatus.reg008.writeRegister(record.pidSetting1, status);
}

}  // namespace

void tPXIe_8676AOPuretoneChanConfigModule::setRecords(const tSequence<tPureToneRecord>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tPXIe_8676AOPuretoneChanConfigModule::commit(tStatus2& status) {
  // Comes before the loop, so that a failure reported here stops program ahead of its register
  // writes.
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tPureToneRecord& record : records_) program(record, status);
}

void tPXIe_8676AOPuretoneChanConfigModule::program(const tPureToneRecord& record, tStatus2& status) {
  // The range test must precede the null test, which indexes the list. The return is immediate
  // because the pointer is dereferenced next.
  if (record.channel >= generators_.size() || generators_[record.channel] == nullptr) {
    setTStatus2(status, kBadOffset, {kSource, 80});
    return;
  }
  tPuretoneGeneratorMaps& maps = *generators_[record.channel];
  const size_t coefficients = record.pidCoefficientsA.size();
  if (coefficients > maps.pidCoefficients.first.size() || record.pidCoefficientsB.size() < coefficients ||
      record.pidCoefficientsC.size() < coefficients) {
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  }
  if (status.isFatal()) return;

  programTones(maps, record, status);
  programGenerator(maps.generator, record, status);
  programLoop(maps, record, status);
  maps.phaseIncrements.readStatusRegister(status);
  maps.generator.readStatusRegister(status);
  maps.pidCoefficients.readStatusRegister(status);
  maps.pidStatus.readStatusRegister(status);

  // Comes last, so that the output is switched to a generator that is already programmed. It
  // writes the opposite of what the analog interface module writes to the same command register:
  // apply 0 and bit 1 set.
  frontEnd_.outputCommands[record.channel].setApply(0, status).writeBit1(1, status);
}

}  // namespace nQelPellam100
