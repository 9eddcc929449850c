#pragma once

#include <qel/resources/identifiers.h>

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// What a DAC primitive takes as its settings.
struct tDACChannelSettings {
  u32 word0 = 0;
  i32 outputEnable = 0;
  i32 word2 = 1;
  i32 outputState = 1;
  i32 stopBehaviour = 2;

  static void fields(auto& self, auto& visit) {
    visit(self.word0, self.outputEnable, self.word2, self.outputState, self.stopBehaviour);
  }
};

struct tDACChannelRecord {
  tDACChannelSettings settings;
  tGeneralIdentifier identifier;

  static void fields(auto& self, auto& visit) { visit(self.settings, self.identifier); }
};

struct tAOImmedTransferData {
  u32 sampleStride = 0;  // bytes from one channel's value to the next in the caller's buffer
  u32 updateEnable = 0;
  u32 updateInhibit = 0;

  static void fields(auto& self, auto& visit) { visit(self.sampleStride, self.updateEnable, self.updateInhibit); }
};

struct tOutputFIFOTransferData {
  u32 bytesPerWrite = 0;
  u32 bytesPerScan = 0;
  u32 finiteScans = 0;
  u64 totalScans = 0;
  u32 carriedValue = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.bytesPerWrite, self.bytesPerScan, self.finiteScans, self.totalScans, self.carriedValue);
  }
};

struct tOutputDMATransferData {
  i32 word1 = 0;
  u32 word2 = 0;
  i32 word3 = 1;
  u32 word4 = 0;
  u32 word5 = 0;

  static void fields(auto& self, auto& visit) { visit(self.word1, self.word2, self.word3, self.word4, self.word5); }
};

}  // namespace nQelPellam100
