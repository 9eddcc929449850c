#pragma once

#include "settings/records/timing_part.h"

namespace nQelPellam100 {

/// The words of the Gorsk timing engine, with the register that takes each.
struct tVibrexTimingWordBlock {
  u32 blockWord0 = 0;   // 0x38, less one
  u32 blockWord1 = 0;   // 0x3C, less one
  u32 blockWord2 = 0;   // 0x00
  u32 blockWord3 = 0;   // 0x80
  u32 blockWord4 = 0;   // 0x04, bits 23..8
  u32 blockWord5 = 0;   // 0x00 of the block at 0x90
  u32 blockWord6 = 1;   // 0x04 of the block at 0x90
  u32 blockWord7 = 0;   // 0x34
  u32 blockWord8 = 0;   // 0x78
  u32 blockWord9 = 0;   // 0x7C
  u32 blockWord10 = 0;  // 0x30
  u32 blockWord11 = 64;
  u32 blockWord12 = 0;  // 0x74
  u32 blockWord13 = 0;  // the block at 0x30, less one

  static void fields(auto& self, auto& visit) {
    visit(self.blockWord0, self.blockWord1, self.blockWord2, self.blockWord3, self.blockWord4, self.blockWord5,
          self.blockWord6, self.blockWord7, self.blockWord8, self.blockWord9, self.blockWord10, self.blockWord11,
          self.blockWord12, self.blockWord13);
  }
};

/// The words of the resampling timing engines, with the register that takes each.
struct tVibrexTimingTailBlock {
  u32 engineWord0 = 0;  // 0x10
  u32 engineWord1 = 0;  // 0x54
  u32 engineWord2 = 0;  // 0x14
  u32 engineWord3 = 0;  // 0x50
  u32 engineWord4 = 0;  // 0x18, less one
  u32 engineWord5 = 0;  // 0x1C
  u32 orlanModeWord = 0;
  i32 mode = 5;
  u32 pllValue = 0;
  u32 orlanModeFlag = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.engineWord0, self.engineWord1, self.engineWord2, self.engineWord3, self.engineWord4, self.engineWord5,
          self.orlanModeWord, self.mode, self.pllValue, self.orlanModeFlag);
  }
};

/// The configuration of the timing engine in a module's FPGA.
struct tVibrexTimingEngineData {
  u32 totalCount = 0;     // word 0
  u32 referenceMode = 0;  // word 1
  u32 word2 = 0;
  u32 pretriggerCount = 0;    // word 3
  u32 continuous = 0;         // word 4
  u32 softwareTimed = 1;      // word 5; not 0: the supervisor does not offer the start action
  i32 word6 = 0;              // 0, 1 or 2
  u32 externalReference = 0;  // word 7; not 0: PLL source 11, or clock 0 on Gorsk
  tVibrexTimingPart timingPart;
  u32 settleTime = 0;  // in microseconds
  u32 preCount = 0;
  tVibrexTimingWordBlock wordBlock;
  tVibrexTimingTailBlock tailBlock;

  static void fields(auto& self, auto& visit) {
    visit(self.totalCount, self.referenceMode, self.word2, self.pretriggerCount, self.continuous, self.softwareTimed,
          self.word6, self.externalReference, self.timingPart, self.settleTime, self.preCount, self.wordBlock,
          self.tailBlock);
  }
};

/// The timing of the Falun calibration input, with the bits of register 0x08 that each word fills.
struct tFalunCalAITimingData {
  tVibrexTimingPart timingPart;
  u32 wordA = 0;                 // bits 29..16
  i32 channelConfiguration = 0;  // its code in bits 3..1
  i32 wordC = 1;                 // its code in bits 31..30
  u16 wordD = 0;                 // bits 15..5

  static void fields(auto& self, auto& visit) {
    visit(self.timingPart, self.wordA, self.channelConfiguration, self.wordC, self.wordD);
  }
};

struct tFalunCalAITimingIdentifiers {
  u32 word = 0;
  tGeneralIdentifier timingEngines;      // the module's resampling timing engines
  tGeneralIdentifier calibrationEngine;  // the calibration timing engine itself

  static void fields(auto& self, auto& visit) { visit(self.word, self.timingEngines, self.calibrationEngine); }
};

}  // namespace nQelPellam100
