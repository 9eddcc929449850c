#pragma once

#include "settings/records/channel_common.h"
#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

/// One input channel of the 8676 or of a Jastro module; the two differ in one default.
template <i32 kDefaultWord1>
struct tResamplingInputEntry {
  u32 channel = 0;
  i32 entryWord1 = kDefaultWord1;  // two bits are programmed
  i32 switchS = 0;                 // 0 or 1
  i32 channelConfiguration = 0;
  i32 coupling = 0;
  tValuePair range;
  u32 calibrationA = 0x800000;
  i32 calibrationB = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.entryWord1, self.switchS, self.channelConfiguration, self.coupling, self.range,
          self.calibrationA, self.calibrationB);
  }
};

using tPXIe_8676AIChannelEntry = tResamplingInputEntry<0>;
using tJastroChannelEntry = tResamplingInputEntry<3>;

struct tLumbraChannelEntry {
  u8 channel = 0;
  u32 excitation = 0;
  u32 calibration0 = 0;
  u32 calibration1 = 0;
  u32 calibration2 = 0;
  u32 dspWord0 = 0;
  u32 dspWord1 = 0;
  u8 dspMode = 0;
  u32 boardSwitch = 0;
  u32 dspBit16 = 0;
  u8 excitationSelect = 0;
  u32 commandChoice = 0;
  u32 dspBit24 = 0;
  u16 boardWord = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.excitation, self.calibration0, self.calibration1, self.calibration2, self.dspWord0,
          self.dspWord1, self.dspMode, self.boardSwitch, self.dspBit16, self.excitationSelect, self.commandChoice,
          self.dspBit24, self.boardWord);
  }
};

/// The channel record of an input family that has nothing of its own but its entry.
template <class tEntry>
struct tResamplingInputData {
  tChannelHead head;
  tSequence<tVibrexChannelData> channelRecords;
  tSequence<tEntry> entries;
  tChannelTail tail;

  static void fields(auto& self, auto& visit) { visit(self.head, self.channelRecords, self.entries, self.tail); }
};

using tPXIe_8676AIChannelConfigData = tResamplingInputData<tPXIe_8676AIChannelEntry>;
using tJastroChannelConfigData = tResamplingInputData<tJastroChannelEntry>;
using tLumbraChannelConfigData = tResamplingInputData<tLumbraChannelEntry>;

}  // namespace nQelPellam100
