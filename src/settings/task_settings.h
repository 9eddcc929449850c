#pragma once

#include <qel/resources/identifiers.h>

#include "settings/settings_class.h"

namespace nQelVarnel100 {

/// Settings that only name the resource to reserve.
template <class tSelf>
class tResourceSettings : public tSettingsClass<tSelf> {
 public:
  tGeneralIdentifier identifier;

  static void fields(auto& self, auto& visit) { visit(self.identifier); }
};

class tCalSourceSettings final : public tResourceSettings<tCalSourceSettings> {};
class tTemperatureSensorSettings final : public tResourceSettings<tTemperatureSensorSettings> {};
class tEEPROMSettings final : public tResourceSettings<tEEPROMSettings> {};
class tPowerAmpSettings final : public tResourceSettings<tPowerAmpSettings> {};
class tResamplingVibrex_TCXOSettings final : public tResourceSettings<tResamplingVibrex_TCXOSettings> {};

class tTEDSSettings final : public tSettingsClass<tTEDSSettings> {
 public:
  tGeneralIdentifier identifier;  // the communicator
  u32 mode = 1;                   // 0: only the channels are reserved
  tSequence<u32> numbers;         // of the channels

  static void fields(auto& self, auto& visit) { visit(self.identifier, self.mode, self.numbers); }
};

class tLumbraFaultDetectionSettings final : public tSettingsClass<tLumbraFaultDetectionSettings> {
 public:
  tGUID guid;
  u8 channelMask = 0;
  u32 enabled = 0;

  static void fields(auto& self, auto& visit) { visit(self.guid, self.channelMask, self.enabled); }
};

/// Created by name for counter tasks; no supervisor of this module reads it.
class tCounterTaskSettings final : public tSettingsClass<tCounterTaskSettings> {
 public:
  tGUID guid;
  tWideString firstText;
  u32 word0 = 0;
  u32 word1 = 0;
  tWideString secondText;

  static void fields(auto& self, auto& visit) {
    visit(self.guid, self.firstText, self.word0, self.word1, self.secondText);
  }
};

}  // namespace nQelVarnel100
