/*
 * Programs a task's channels on a front end and switches their excitation on and off.
 * loadDspCoefficients prepares all channels and leaves half a board word for the first commit to
 * send. commit then programs the records one by one, gathers their excitation bits into shared
 * words, and issues those together before it waits. uncommit uses the same records to switch off
 * in two stages. Registers that hold a byte for each channel are accessed under the front end's
 * excitationLock.
 */
#include "primitives/channels/lumbra/analog_interface_module.h"

#include "frame/timer.h"
#include "primitives/channels/lumbra/lowpass_coefficients.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/lumbra/lumbra_set.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tLumbraAnalogInterfaceChanConfigModule";

using tModule = tLumbraAnalogInterfaceChanConfigModule;

constexpr u32 kChannelCount = tLumbraFrontEnd::kChannelCount;

// The commands in a channel's byte of the excitation block. A channel without a task is left in the second mode.
constexpr u32 kFirstMode = 0x01;
constexpr u32 kSecondMode = 0x02;
constexpr u32 kThirdMode = 0x04;
constexpr u32 kExcitationOn = 0x10;
constexpr u32 kExcitationOff = 0x20;

constexpr u32 kSelectionMask = 0x3;
constexpr u32 kDspControlWord = 0x00C3;
constexpr u32 kFixedBoardWord = 0x5A82;
/// Where the third calibration words start in the array of the first.
constexpr u32 kThirdCalibrationWords = 8;
constexpr tDuration kSettlingTime = 15000_us;

// Channel 2 with bits 0x11 gives 0x00110000. A 32-bit word has room for channels 0 to 3.
constexpr u32 inByteOf(u32 channel, u32 bits) { return bits << 8 * channel; }

/// Answers whether the hardware did not have the value yet.
bool update(tRegister& target, u32 value, tStatus2& status, bool force = false) {
  target.setRegister(value, status);
  // Asked before the flush, while the register still knows that the new value differs. force goes
  // to the flush alone and does not affect the answer.
  const bool changed = target.isDirty();
  target.flush(status, force);
  return changed;
}

void waitForExcitation(tStatus2& status) {
  runMerged(status, [](tStatus2& step) {
    // A wait that ends without the timer having expired is reported as kBadState.
    if (!tPreciseTimer(kSettlingTime, true, &step.word()).waitUntilExpired(&step.word()))
      setTStatus2(step, kBadState, {kSource, __LINE__});
  });
}

}  // namespace

void tModule::setRecords(const tSequence<tLumbraChannelEntry>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  u32 selection = 0;
  u32 selectionMask = 0;
  u32 commands = 0;
  for (const tLumbraChannelEntry& record : records_) {
    // The shifts below and the DSP lookup in programDsp rely on this check. A bad record ends the
    // commit before any excitation is switched on, but records ahead of it are already programmed.
    if (record.channel >= kChannelCount) setTStatus2(status, kBadSelector, {kSource, __LINE__});
    if (status.isFatal()) return;
    program(record, status);
    // Channel 1 with selection 2 adds 0x0200 here and 0x0300 to the mask, which confines the later
    // change to the task's own channels.
    selection |= inByteOf(record.channel, record.excitationSelect & kSelectionMask);
    selectionMask |= inByteOf(record.channel, kSelectionMask);
    // Channel 1 with a nonzero commandChoice adds 0x1200, with zero 0x1100.
    commands |= inByteOf(record.channel, kExcitationOn | (record.commandChoice != 0 ? kSecondMode : kFirstMode));
  }
  // The source is selected before the command that switches excitation on.
  selectExcitation(selection, selectionMask, status);
  commandExcitation(commands, status);
  frontEnd_.maps.excitationDac.readStatusRegister(status);
  waitForExcitation(status);
}

void tModule::uncommit(tStatus2& status) {
  const auto forEachChannel = [&](u32 bits) {
    u32 commands = 0;
    for (const tLumbraChannelEntry& record : records_) {
      // The records may be ones that commit refused, so a channel out of range is passed over.
      if (record.channel < kChannelCount) commands |= inByteOf(record.channel, bits);
    }
    return commands;
  };
  runMerged(status, [&](tStatus2& step) {
    commandExcitation(forEachChannel(kExcitationOff), step);
    frontEnd_.maps.excitationDac.readStatusRegister(step);
  });
  // The excitation gets its settling time between the plain off command and the change of mode.
  // For channel 0 the commands are 0x20 and then 0x22.
  waitForExcitation(status);
  runMerged(status, [&](tStatus2& step) { commandExcitation(forEachChannel(kExcitationOff | kSecondMode), step); });
}

void tModule::loadDspCoefficients(tStatus2& status) {
  for (u32 channel = 0; channel < kChannelCount; ++channel) {
    // Later commits index the DSPs without a check of their own, so a missing one is reported
    // here.
    if (channel >= frontEnd_.dsps.size()) setTStatus2(status, kBadPointer, {kSource, __LINE__});
    if (status.isFatal()) return;
    tAcExMeasDspRegMap& dsp = *frontEnd_.dsps[channel];
    dsp.control.setField1(kDspControlWord, status).writeField8(1, status);  // field 8 begins the load
    // All coefficients go through the same field, so the order of the table is the order of
    // loading.
    for (const i32 coefficient : kLumbraLowpassCoefficients) {
      dsp.coefficient.writeField0(static_cast<u32>(coefficient), status);
    }
    // It goes out with the channel's first commit.
    frontEnd_.maps.analogBoardControl.reg01CWArray.at(channel, status).setBits31To16(kFixedBoardWord, status);
  }
}

void tModule::program(const tLumbraChannelEntry& record, tStatus2& status) {
  tLumbraExcitationDacRegMap& excitation = frontEnd_.maps.excitationDac;
  if (tLockGuard guard(frontEnd_.excitationLock, status); guard) {
    // A channel last commanded into the third mode goes to the second before its excitation value
    // changes. For channel 1 this tests 0x0400 and writes 0x0200.
    if (excitation.command.getRegister() & inByteOf(record.channel, kThirdMode)) {
      excitation.command.writeRegister(inByteOf(record.channel, kSecondMode), status);
    }
  }
  excitation.channels.at(record.channel, status).writeRegister(record.excitation, status);
  const bool calibrationChanged = programCalibration(record, status);

  tLumbraAnalogBoardControlRegMap& board = frontEnd_.maps.analogBoardControl;
  auto& control = board.channelControl.at(record.channel, status);
  control.writeEvenSelector(record.boardSwitch == 0, status);
  control.writeOddSelector(0, status);
  // Writing the lower half also sends the upper half that loadDspCoefficients set: board word
  // 0x1234 goes out as 0x5A821234.
  board.reg01CWArray.at(record.channel, status).writeBits15To0(record.boardWord, status);

  const bool dspChanged = programDsp(record, status);
  // Comes last, when all the words are in place, and is left out if none changed. A change of
  // dspMode or dspBit16 alone does not count.
  if (calibrationChanged || dspChanged) control.writeApplyCalibration(1, status);
}

bool tModule::programCalibration(const tLumbraChannelEntry& record, tStatus2& status) {
  tLumbraCalibrationRegMap& words = frontEnd_.maps.calibration;
  bool changed = update(words.reg000Array.at(record.channel, status), record.calibration0, status);
  changed |= update(words.reg010Array.at(record.channel, status), record.calibration1, status);
  // The |= evaluates its right side even when changed is already true; a short-circuiting || would
  // skip the write. Channel 2 has its third word at index 10.
  changed |= update(words.reg000Array.at(kThirdCalibrationWords + record.channel, status), record.calibration2, status);
  return changed;
}

bool tModule::programDsp(const tLumbraChannelEntry& record, tStatus2& status) {
  tAcExMeasDspRegMap& dsp = *frontEnd_.dsps[record.channel];
  dsp.reg008W.writeField1(record.dspMode, status);

  // Fields 1, 2 and 6 of the control register are bits 15:0, 16 and 24.
  const u32 formerBit24 = dsp.control.readField6(status);
  // The first two calls only set fields, and the last one writes all three at once. With both bits
  // 1 and the other fields 0, the register becomes 0x010100C3.
  dsp.control.setField6(record.dspBit24, status)
      .setField1(kDspControlWord, status)
      .writeField2(record.dspBit16, status, true);
  bool changed = dsp.control.getField6() != formerBit24;
  // Written even when equal, but only a different value counts as a change.
  changed |= update(dsp.reg010, record.dspWord0, status, true);
  changed |= update(dsp.reg014, record.dspWord1, status, true);
  return changed;
}

void tModule::selectExcitation(u32 selection, u32 mask, tStatus2& status) {
  const tLockGuard guard(frontEnd_.excitationLock, status);
  if (!guard) return;
  tRegister& selectors = frontEnd_.maps.excitationDac.reg028;
  // The lock covers both read and write, so that a concurrent change for another channel is not
  // lost. Reading 0x03030303 with mask 0x0300 and selection 0x0200 writes 0x03030203.
  selectors.writeRegister((selectors.readRegister(status) & ~mask) | selection, status);
}

void tModule::commandExcitation(u32 commands, tStatus2& status) {
  const tLockGuard guard(frontEnd_.excitationLock, status);
  // Unlike the selection, nothing is read back and kept: channels that are not addressed get a
  // byte of 0, which holds no command.
  if (guard) frontEnd_.maps.excitationDac.command.writeRegister(commands, status);
}

}  // namespace nQelPellam100
