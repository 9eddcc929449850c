/*
 * Combines a family's channel record with the part common to all families, and gives each
 * combination a class of its own. The two templates supply the members and the fields lists, while
 * the classes below only choose a record and a template. Families with a synchronizer list visit
 * it last and offer their record through a getter that checks its containers first.
 */
#pragma once

#include "settings/records/channel_interface_data.h"
#include "settings/records/eskarel_channel_data.h"
#include "settings/records/kelvor_channel_data.h"
#include "settings/records/morvik_channel_data.h"
#include "settings/records/orlan_channel_data.h"
#include "settings/records/output_channel_data.h"
#include "settings/records/pxie_8535_channel_data.h"
#include "settings/records/resampling_input_data.h"
#include "settings/settings_class.h"

namespace nQelVarnel100 {

/// The settings of a channel primitive: the family's record, then the part that all families share.
template <class tSelf, class tData>
class tChannelSettings : public tSettingsClass<tSelf> {
 public:
  tData data;
  tChannelCommon common;

  // The record goes first and counts as one item here; its members are listed in the record's own
  // fields function.
  static void fields(auto& self, auto& visit) { visit(self.data, self.common); }
};

/// The same for a family whose supervisor reserves one synchronizer for each channel record.
template <class tSelf, class tData>
class tListedChannelSettings : public tChannelSettings<tSelf, tData> {
 public:
  tIdentifierList synchronizerIdentifiers;  // in the order of the channel records

  /// The record, whatever the status holds, after reporting a container of it that lost an allocation.
  const tData& getChannelConfigData(tStatus2& status) const {
    // An error goes into the status only, and the reference comes back either way, so a caller has
    // to look at the status before relying on the record's lists. The base depends on the template
    // parameters, which is why its members need this-> to be found.
    nQelPellam100::checkContainers(this->data, status);
    return this->data;
  }

  // Hides the fields function of the base instead of extending it. A member added to
  // tChannelSettings therefore has to be added here too, or the listed families would leave it
  // out.
  static void fields(auto& self, auto& visit) {
    visit(self.data, self.common, checkedInPlace(self.synchronizerIdentifiers));
  }
};

// The body is empty because the defaults come from the record as well: timingMode starts at 5 here
// and at 12 in the Corvo class.
class tBrisaChannelInterfaceSettings final
    : public tChannelSettings<tBrisaChannelInterfaceSettings, tBrisaChannelInterfaceData> {};
class tCorvoChannelInterfaceSettings final
    : public tChannelSettings<tCorvoChannelInterfaceSettings, tCorvoChannelInterfaceData> {};
class tDunmarChannelInterfaceSettings final
    : public tChannelSettings<tDunmarChannelInterfaceSettings, tDunmarChannelInterfaceData> {};
class tGorskChannelInterfaceSettings final
    : public tChannelSettings<tGorskChannelInterfaceSettings, tGorskChannelInterfaceData> {};
// Uses the Dunmar record under a type of its own, so a change to tDunmarChannelInterfaceData
// changes both families.
class tPradisChannelInterfaceSettings final
    : public tChannelSettings<tPradisChannelInterfaceSettings, tDunmarChannelInterfaceData> {};

class tEskarelChannelConfigSettings final
    : public tChannelSettings<tEskarelChannelConfigSettings, tEskarelChannelConfigData> {};
class tPXIe_8535ChannelConfigSettings final
    : public tChannelSettings<tPXIe_8535ChannelConfigSettings, tPXIe_8535ChannelConfigData> {};
class tPXIe_8676AIChannelConfigSettings final
    : public tChannelSettings<tPXIe_8676AIChannelConfigSettings, tPXIe_8676AIChannelConfigData> {};
class tJastroChannelConfigSettings final
    : public tChannelSettings<tJastroChannelConfigSettings, tJastroChannelConfigData> {};
class tKelvorChannelConfigSettings final
    : public tChannelSettings<tKelvorChannelConfigSettings, tKelvorChannelConfigData> {};
class tOrlanChannelConfigSettings final
    : public tChannelSettings<tOrlanChannelConfigSettings, tOrlanChannelConfigData> {};
// This class and the Morvik one take the listed template, so they visit three items instead of two
// and have getChannelConfigData.
class tLumbraChannelConfigSettings final
    : public tListedChannelSettings<tLumbraChannelConfigSettings, tLumbraChannelConfigData> {};
class tMorvikChannelConfigSettings final
    : public tListedChannelSettings<tMorvikChannelConfigSettings, tMorvikChannelConfigData> {};

class tFalunChannelConfigSettings final
    : public tChannelSettings<tFalunChannelConfigSettings, tFalunChannelConfigData> {};
class tPXIe_8676AOChannelConfigSettings final
    : public tChannelSettings<tPXIe_8676AOChannelConfigSettings, tPXIe_8676AOChannelConfigData> {};

}  // namespace nQelVarnel100
