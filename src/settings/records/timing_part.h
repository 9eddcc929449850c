#pragma once

#include <qel/resources/identifiers.h>
#include <qel/resources/primitive_settings.h>

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// How samples are laid into a module's FIFO.
struct tFifoAdapterSettings {
  i32 word0 = 0;
  u32 sampleBytes = 4;  // 2 or 4
  u32 count = 0;        // the older adapters take it as a flag for their mode 1
  u32 selector = 0;     // and this one for their mode 2

  static void fields(auto& self, auto& visit) { visit(self.word0, self.sampleBytes, self.count, self.selector); }
};

struct tFifoBlockSettings {
  u32 word0 = 0;
  u32 word1 = 0;
  u32 word2 = 0;
  u64 blockCount = 0;
  u32 blockCountEnable = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.word0, self.word1, self.word2, self.blockCount, self.blockCountEnable);
  }
};

/// The core of every timing-engine configuration: what the engine's FIFO adapter needs.
struct tVibrexTimingPart {
  i32 mode = 5;
  u32 flag = 0;
  tFifoAdapterSettings fifo;
  tFifoBlockSettings blocks;
  tSequence<u32> firstChannels;
  tSequence<u32> secondChannels;
  u32 sharedErrorMask = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.mode, self.flag, self.fifo, self.blocks, self.firstChannels, self.secondChannels, self.sharedErrorMask);
  }
};

/// What the timing settings classes carry behind their record: the resource to reserve and the peers to link.
struct tIdentifiedTimingParameters {
  tGeneralIdentifier identifier;
  u32 linkMode = 0;                          // which event, if any, fires the linked scheduler action
  u32 linkPeerID = kNoRuntimePrimitiveID;    // the scheduler-action supervisor
  u32 secondPeerID = kNoRuntimePrimitiveID;  // the peer of a Kelvor or Orlan engine
  u32 periodUpdateDisabled = 0;              // not 0: the period cannot be changed on the fly
  u32 refuseCommit = 0;
  u32 linkSubMode = 0;
  u32 linkParameter = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.identifier, self.linkMode, self.linkPeerID, self.secondPeerID, self.periodUpdateDisabled,
          self.refuseCommit, self.linkSubMode, self.linkParameter);
  }
};

}  // namespace nQelPellam100
