#pragma once

#include "settings/records/timing_part.h"

namespace nQelPellam100 {

/// The configuration of the timing controller's input timer.
struct tInputTimingData {
  i32 word0 = 0;  // 0 or 1
  i32 word1 = 0;  // 0 or 1
  u32 word2 = 0;  // 16 bits; the three count words of the timer's stage B
  u32 word3 = 0;
  u32 word4 = 0;
  u32 word5 = 1;
  i32 word6 = 0;            // 0 or 1
  u32 totalCount = 0;       // word 7
  i32 sampleMode = 0;       // word 8: 1 or 2
  u32 pretriggerCount = 0;  // word 9
  u32 continuous = 0;       // word 10
  u32 word11 = 0;           // the two count words of the timer's stage A
  u32 word12 = 0;
  u32 softwareTimed = 1;      // word 13; not 0: the supervisor does not offer the start action
  i32 word14 = 0;             // 0, 1 or 2
  u32 actionParameter = 0;    // word 15: passed to the action of AI source 13
  u32 externalReference = 0;  // word 16; not 0: the PLL is observed
  u32 word17 = 0;             // not 0: signal D follows signal E
  tFifoAdapterSettings fifo;  // words 18 to 21

  static void fields(auto& self, auto& visit) {
    visit(self.word0, self.word1, self.word2, self.word3, self.word4, self.word5, self.word6, self.totalCount,
          self.sampleMode, self.pretriggerCount, self.continuous, self.word11, self.word12, self.softwareTimed,
          self.word14, self.actionParameter, self.externalReference, self.word17, self.fifo);
  }
};

/// The Eskarel timing record, with the register that takes each tail word.
struct tEskarelTimingData {
  tInputTimingData inputTiming;
  tVibrexTimingPart timingPart;
  u32 tail1 = 0;
  u16 tail2 = 0;              // engine 0x14
  u32 tail3 = 0;              // the controller's AI 0x034
  u32 tail4 = 0;              // engine 0x10
  u16 tail5 = 0;              // engine 0x18, bits 31..16
  u16 tail6 = 0;              // engine 0x18, bits 15..0
  u32 startMode = 0;          // tail 7; not 0: the supervisor does not offer the start action
  u8 tail8 = 0;               // configuration 0x00, bits 19..16
  u8 tail9 = 0;               // configuration 0x00, bits 3..0
  u32 tail10 = 0;             // configuration 0x08
  u32 tail11 = 0x40000000;    // configuration 0x04
  u8 tail12 = 0;              // configuration 0x88, bits 15..12
  u8 tail13 = 0;              // configuration 0x88, bits 1..0
  u32 externalReference = 0;  // tail 14; not 0: PLL source 11
  u32 tail15 = 0xFFFFFFFF;    // engine 0x04
  u32 pauseBeforeArm = 0;     // tail 16

  static void fields(auto& self, auto& visit) {
    visit(self.inputTiming, self.timingPart, self.tail1, self.tail2, self.tail3, self.tail4, self.tail5, self.tail6,
          self.startMode, self.tail8, self.tail9, self.tail10, self.tail11, onWire<u32>(self.tail12),
          onWire<u32>(self.tail13), self.externalReference, self.tail15, self.pauseBeforeArm);
  }
};

/// The 8535 timing record, with the engine register that takes each tail word.
struct tPXIe_8535TimingData {
  tInputTimingData inputTiming;
  tVibrexTimingPart timingPart;
  u32 startMode = 0;       // selects the clock; not 0: the supervisor does not offer the start action
  u32 tail2 = 0xFFFFFFFF;  // 0x0C, less one
  u32 tail3 = 2;           // 0x08
  u32 tail4 = 0;           // 0x10, less one
  u32 tail5 = 0;           // 0x14, less one

  static void fields(auto& self, auto& visit) {
    visit(self.inputTiming, self.timingPart, self.startMode, self.tail2, self.tail3, self.tail4, self.tail5);
  }
};

}  // namespace nQelPellam100
