/*
 * Pairs a timing data record with the parameters or identifiers that go with it, and puts the two
 * on the wire data first. Cloning, reading and writing come from tSettingsClass, whose bodies are
 * instantiated in settings_class.cpp, so a new class here needs its instantiation there too.
 */
#pragma once

#include "settings/records/input_timing_data.h"
#include "settings/records/timing_engine_data.h"
#include "settings/settings_class.h"

namespace nQelVarnel100 {

/// The settings of an input timing controller or of a timing engine.
template <class tSelf, class tData>
class tTimingSettings : public tSettingsClass<tSelf> {
 public:
  tData data;
  tIdentifiedTimingParameters parameters;

  static void fields(auto& self, auto& visit) { visit(self.data, self.parameters); }
};

class tInputTimingControllerSettings final : public tTimingSettings<tInputTimingControllerSettings, tInputTimingData> {
};
class tEskarelTimingSettings final : public tTimingSettings<tEskarelTimingSettings, tEskarelTimingData> {};
class tPXIe_8535TimingSettings final : public tTimingSettings<tPXIe_8535TimingSettings, tPXIe_8535TimingData> {};
class tVibrexTimingEngineSettings final : public tTimingSettings<tVibrexTimingEngineSettings, tVibrexTimingEngineData> {
};

// Stands beside tTimingSettings rather than on it, because its second member is a record of
// identifiers and not tIdentifiedTimingParameters.
class tFalunCalAITimingEngineSettings final : public tSettingsClass<tFalunCalAITimingEngineSettings> {
 public:
  tFalunCalAITimingData data;
  tFalunCalAITimingIdentifiers identifiers;

  static void fields(auto& self, auto& visit) { visit(self.data, self.identifiers); }
};

}  // namespace nQelVarnel100
