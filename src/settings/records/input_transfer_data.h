#pragma once

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// A 128-bit value. Sample intervals use it as seconds in signed 64.64 fixed point.
struct tU128Value {
  u32 words[4] = {};  // least significant first; they travel the other way round

  constexpr u64 low() const { return u64{words[1]} << 32 | words[0]; }
  constexpr u64 high() const { return u64{words[3]} << 32 | words[2]; }

  static void fields(auto& self, auto& visit) { visit(self.words[3], self.words[2], self.words[1], self.words[0]); }
};

/// A transfer in which each read takes its samples straight from the FIFO.
struct tInputImmediateTransferData {
  i32 waitMode = 1;      // while the FIFO is empty: 0 wait for the event, 1 spin, 2 yield
  u32 channelCount = 0;  // values in one sample
  u32 sampleStride = 0;  // bytes from one value to the next in the caller's buffer
  u32 finiteAcquisition = 0;
  u64 totalSamples = 0;
  u32 hardwareTimed = 0;  // 0: the read starts each sample itself and stamps it with the current time
  tU128Value samplePeriod;
  u32 word5 = 1;
  u32 holdOffEnable = 0;
  u32 holdOffInterval = 0;  // in microseconds

  static void fields(auto& self, auto& visit) {
    visit(self.waitMode, self.channelCount, self.sampleStride, self.finiteAcquisition, self.totalSamples,
          self.hardwareTimed, self.samplePeriod, self.word5, self.holdOffEnable, self.holdOffInterval);
  }
};

/// Hardware-timed single-point input.
struct tInputHWTSPControllerData {
  u32 slotBytes = 4;        // word 0
  u32 valueBytes = 2;       // word 1
  u32 valuesPerSample = 1;  // word 2
  u32 skipThreshold = 100;  // word 3
  u32 skipIsWarning = 0;    // word 4
  u32 skipCheckEnable = 0;  // word 5
  i32 dataWaitMode = 1;     // word 6
  i32 sampleWaitMode = 1;   // word 7
  tU128Value samplePeriod;
  u32 preCountFlag = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.slotBytes, self.valueBytes, self.valuesPerSample, self.skipThreshold, self.skipIsWarning,
          self.skipCheckEnable, self.dataWaitMode, self.sampleWaitMode, self.samplePeriod, self.preCountFlag);
  }
};

}  // namespace nQelPellam100
