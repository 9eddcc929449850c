#pragma once

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// The configuration of the timing controller's output timer.
struct tOutputTimingData {
  u32 updateDivisor = 0;  // word 0
  u32 firstCount = 0;     // word 1: samples of the first iteration
  u32 repeatCount = 0;    // word 2: samples of each later one
  u32 iterations = 0;     // word 3
  i32 updateSource = 0;   // word 4: 0, 1 or 2
  i32 word5 = 1;
  i32 word6 = 1;
  i32 word7 = 0;
  i32 word8 = 1;
  i32 word9 = 0;
  u32 word10 = 2;
  i32 word11 = 0;
  i32 word12 = 0;
  i32 word13 = 0;
  u32 word14 = 1;
  u32 word15 = 0;
  i32 fifoMode = 0;  // word 16: 0 to 3
  u32 word17 = 0;
  tSequence<u32> words;
  u32 waitAfterPulse = 1;  // word 18: wait for the timer after the pulse that word 14 asks for
  u32 word19 = 0;
  u32 word20 = 0;
  u32 word21 = 0;
  u64 longValue = 0;
  u32 word22 = 0;
  i32 startMode = 0;          // word 23: 0, 1 or 2
  u32 externalReference = 0;  // word 24; not 0: the PLL is observed
  u32 word25 = 0;
  u32 word26 = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.updateDivisor, self.firstCount, self.repeatCount, self.iterations, self.updateSource, self.word5,
          self.word6, self.word7, self.word8, self.word9, self.word10, self.word11, self.word12, self.word13,
          self.word14, self.word15, self.fifoMode, self.word17, self.words, self.waitAfterPulse, self.word19,
          self.word20, self.word21, self.longValue, self.word22, self.startMode, self.externalReference, self.word25,
          self.word26);
  }
};

/// Hardware-timed single-point output.
struct tOutputHWTSPControllerData {
  u32 word0 = 4;
  u32 countLimit = 100;
  u32 warnOnly = 0;
  i32 word3 = 1;
  i32 waitMode = 1;  // 0: by interrupt
  tSequence<u32> channels;

  static void fields(auto& self, auto& visit) {
    visit(self.word0, self.countLimit, self.warnOnly, self.word3, self.waitMode, self.channels);
  }
};

}  // namespace nQelPellam100
