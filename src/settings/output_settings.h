/*
 * Describes output timing, transfers and memory-mapped values as settings objects that a visitor
 * goes through by way of their fields functions. All classes but the last split into a data record
 * and a nested tLink, visited in that order, where the link names peer supervisors and options.
 * Peer IDs start as kNoRuntimePrimitiveID, so a link must be filled in before it refers to a peer.
 */
#pragma once

#include <qel/resources/identifiers.h>

#include "settings/records/output_timing_data.h"
#include "settings/records/output_transfer_data.h"
#include "settings/settings_class.h"

namespace nQelVarnel100 {

class tOutputTimingControllerSettings final : public tSettingsClass<tOutputTimingControllerSettings> {
 public:
  struct tLink {
    tGeneralIdentifier identifier;
    u32 linkedRuntimePrimitiveId = kNoRuntimePrimitiveID;  // the scheduler-action supervisor
    u32 optionWord1 = 0;
    // The default of 0 leaves period changes on the fly allowed, so a task that must not have them
    // has to set this word.
    u32 periodUpdateDisabled = 0;  // not 0: the period cannot be changed on the fly
    u32 refuseCommit = 0;

    static void fields(auto& self, auto& visit) {
      // Four u32 members follow the identifier, an ID and then three option words. Their order
      // here decides which value lands in which member, and a mix-up would still compile.
      visit(self.identifier, self.linkedRuntimePrimitiveId, self.optionWord1, self.periodUpdateDisabled,
            self.refuseCommit);
    }
  };

  tOutputTimingData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

class tOutputHWTSPControllerSettings final : public tSettingsClass<tOutputHWTSPControllerSettings> {
 public:
  // Carries three peer words, one more than the link of tInputHWTSPControllerSettings, so the two
  // layouts differ from the fourth item on.
  struct tLink {
    tGeneralIdentifier identifier;
    u32 peerWord0 = kNoRuntimePrimitiveID;
    u32 peerWord1 = kNoRuntimePrimitiveID;
    u32 peerWord2 = kNoRuntimePrimitiveID;
    u32 softwareActionOff = 0;

    static void fields(auto& self, auto& visit) {
      visit(self.identifier, self.peerWord0, self.peerWord1, self.peerWord2, self.softwareActionOff);
    }
  };

  tOutputHWTSPControllerData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

class tOutputFIFOTransferSettings final : public tSettingsClass<tOutputFIFOTransferSettings> {
 public:
  // The only link here without a resource identifier; it holds nothing but the ID of the timing
  // controller.
  struct tLink {
    u32 timingControllerRuntimeId = kNoRuntimePrimitiveID;

    static void fields(auto& self, auto& visit) { visit(self.timingControllerRuntimeId); }
  };

  tOutputFIFOTransferData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

/// Registered for the framework; no supervisor of this module reads it.
class tOutputDMATransferSettings final : public tSettingsClass<tOutputDMATransferSettings> {
 public:
  struct tLink {
    u32 word6 = kNoRuntimePrimitiveID;
    u32 word7 = kNoRuntimePrimitiveID;
    u32 word8 = kNoRuntimePrimitiveID;
    tGeneralIdentifier identifier;
    u32 word9 = kNoRuntimePrimitiveID;

    static void fields(auto& self, auto& visit) {
      // The identifier comes fourth, between word8 and word9, and not at the front as in the
      // timing and HWTSP links.
      visit(self.word6, self.word7, self.word8, self.identifier, self.word9);
    }
  };

  tOutputDMATransferData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

class tAOImmedTransferSettings final : public tSettingsClass<tAOImmedTransferSettings> {
 public:
  // Names two supervisors, the DAC one before the timing one, and has no resource identifier of
  // its own. The string comes third, so softwareActionOff follows an item of variable length.
  struct tLink {
    u32 dacSupervisorID = kNoRuntimePrimitiveID;
    u32 timingSupervisorID = kNoRuntimePrimitiveID;
    tString factoryClassName;  // the registered name of the primitive's factory
    u32 softwareActionOff = 0;

    static void fields(auto& self, auto& visit) {
      visit(self.dacSupervisorID, self.timingSupervisorID, self.factoryClassName, self.softwareActionOff);
    }
  };

  tAOImmedTransferData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

/// Registered for the framework; no supervisor of this module reads it.
class tAORefactorMemoryMappedSettings final : public tSettingsClass<tAORefactorMemoryMappedSettings> {
 public:
  u32 firstWord = 0xFFFFFFFF;
  tSequence<u32> values;
  u32 lastWord = 0;

  // With no record or link, the three members are visited directly, and the sequence lies between
  // the two words. An untouched object gives 0xFFFFFFFF, an empty sequence and 0.
  static void fields(auto& self, auto& visit) { visit(self.firstWord, self.values, self.lastWord); }
};

}  // namespace nQelVarnel100
