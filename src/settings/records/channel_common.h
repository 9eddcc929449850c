#pragma once

#include <qel/resources/identifiers.h>
#include <qel/resources/primitive_settings.h>

#include "frame/physical_value.h"
#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// What every channel settings class carries behind its record: the resource to reserve and the peers to link.
struct tChannelCommon {
  tGeneralIdentifier identifier;
  u32 commonWord0 = 0;
  i32 timingLinkMode = 0;
  u32 timingPeerID = kNoRuntimePrimitiveID;
  u32 timingEngineID = kNoRuntimePrimitiveID;

  static void fields(auto& self, auto& visit) {
    visit(self.identifier, self.commonWord0, self.timingLinkMode, self.timingPeerID, self.timingEngineID);
  }
};

using tIdentifierList = tSequence<tGeneralIdentifier>;

/// A channel's input range.
using tValuePair = tPhysicalRange;

/// The analog trigger of a task.
struct tChannelTail {
  i32 mode = 0;
  u8 selector = 0;
  i32 firstLevel = 0;
  i32 secondLevel = 0;
  u32 delay = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.mode, self.selector, self.firstLevel, self.secondLevel, self.delay);
  }
};

}  // namespace nQelPellam100
