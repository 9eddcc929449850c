/*
 * Builds each settings class from two parts: a data record, and a nested tLink with the resource
 * identifier and any peer IDs and option words. A visitor gets the data first and the link second,
 * and each part lists its own members. The IDs start as kNoRuntimePrimitiveID and the option words
 * as 0.
 */
#pragma once

#include <qel/resources/identifiers.h>

#include "settings/records/input_transfer_data.h"
#include "settings/records/internal_stream_data.h"
#include "settings/settings_class.h"

namespace nQelVarnel100 {

class tInputImmediateTransferSettings final : public tSettingsClass<tInputImmediateTransferSettings> {
 public:
  // Each class has its own tLink with its own members, so the shared name does not make the links
  // interchangeable.
  struct tLink {
    tGeneralIdentifier identifier;
    u32 linkedSupervisorID = kNoRuntimePrimitiveID;
    tString primitiveClassName;
    u32 secondID = kNoRuntimePrimitiveID;
    u32 softwareActionOff = 0;

    static void fields(auto& self, auto& visit) {
      // The class name stands between the two IDs. A new member needs a place in this list too,
      // because a visitor sees nothing that is not named here.
      visit(self.identifier, self.linkedSupervisorID, self.primitiveClassName, self.secondID, self.softwareActionOff);
    }
  };

  tInputImmediateTransferData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

class tInputHWTSPControllerSettings final : public tSettingsClass<tInputHWTSPControllerSettings> {
 public:
  struct tLink {
    tGeneralIdentifier identifier;
    u32 peerWord0 = kNoRuntimePrimitiveID;
    u32 peerWord1 = kNoRuntimePrimitiveID;
    u32 softwareActionOff = 0;

    static void fields(auto& self, auto& visit) {
      // Three neighbours are plain u32 values, so the compiler would not notice if two of them
      // changed places.
      visit(self.identifier, self.peerWord0, self.peerWord1, self.softwareActionOff);
    }
  };

  tInputHWTSPControllerData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

class tPXIe_8676InternalStreamSettings final : public tSettingsClass<tPXIe_8676InternalStreamSettings> {
 public:
  struct tLink {
    tGeneralIdentifier identifier;

    static void fields(auto& self, auto& visit) { visit(self.identifier); }
  };

  tInternalStreamData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

// Has the same data record as tPXIe_8676InternalStreamSettings and differs in the link, which adds
// one word after the identifier. At its default of 0, a general-purpose resource is reserved with
// the stream.
class tLumbraRawInternalStreamSettings final : public tSettingsClass<tLumbraRawInternalStreamSettings> {
 public:
  struct tLink {
    tGeneralIdentifier identifier;
    u32 streamOnly = 0;  // not 0: no general-purpose resource is reserved with the stream

    static void fields(auto& self, auto& visit) { visit(self.identifier, self.streamOnly); }
  };

  tInternalStreamData data;
  tLink link;

  static void fields(auto& self, auto& visit) { visit(self.data, self.link); }
};

}  // namespace nQelVarnel100
