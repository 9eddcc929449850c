/*
 * Holds the settings of several accessories as plain members, which each class names in a static
 * fields function for a visitor to go through. Each class passes itself to tSettingsClass,
 * directly or through a shared layout, so the base can reach the right list.
 */
#pragma once

#include <qel/resources/identifiers.h>

#include "settings/records/accessory_data.h"
#include "settings/settings_class.h"

namespace nQelVarnel100 {

class tAccSettings final : public tSettingsClass<tAccSettings> {
 public:
  tGeneralIdentifier identifier;
  tSequence<u8> expectedImage;  // the accessory's whole EEPROM, as user mode last read it

  // The type of self is deduced, so one list serves a const object as well as one that is being
  // filled.
  static void fields(auto& self, auto& visit) { visit(self.identifier, untilError(self.expectedImage)); }
};

/// The layout that the LED and Hemla settings share.
template <class tSelf>
class tPlainAccessorySettings : public tSettingsClass<tSelf> {
 public:
  u32 settingsWord = 0xFFFFFFFF;
  tGeneralIdentifier identifier;

  static void fields(auto& self, auto& visit) { visit(self.settingsWord, self.identifier); }
};

// Both classes have the same members but different tSettingsClass bases, so neither can stand in
// for the other.
class tAccessoryLEDSettings final : public tPlainAccessorySettings<tAccessoryLEDSettings> {};
class tHemlaAccessorySettings final : public tPlainAccessorySettings<tHemlaAccessorySettings> {};

class tMorvikAccessoryConfigurationSettings final : public tSettingsClass<tMorvikAccessoryConfigurationSettings> {
 public:
  tMorvikChannelSettings data;
  u32 settingsWord = 0xFFFFFFFF;
  tGeneralIdentifier identifier;

  static void fields(auto& self, auto& visit) { visit(self.data, self.settingsWord, self.identifier); }
};

class tCalAccessoryConfigurationSettings final : public tSettingsClass<tCalAccessoryConfigurationSettings> {
 public:
  tCalAccessoryConfigurationData data;  // applied when the task lets go of the accessory
  tGeneralIdentifier identifier;
  tGeneralIdentifier secondIdentifier;

  // The two identifiers have the same type, so swapping them here would still compile and exchange
  // their values without an error.
  static void fields(auto& self, auto& visit) { visit(self.data, self.identifier, self.secondIdentifier); }
};

}  // namespace nQelVarnel100
