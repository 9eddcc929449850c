#include "drivers/routing/families.h"

#include <algorithm>

namespace nQelVarnel100 {
namespace {

// The generator's output is not at hand: these stand in for the streams and the component dictionaries, of which only
// the lengths are known.
constexpr std::array<u8, 29500> kPlaceholderStream = {0x78, 0xDA};
constexpr std::array<u32, 561> kPlaceholderDictionary = {};

consteval tCompressedData topography(u32 length, u32 inflatedLength, std::span<const u32> dictionary) {
  return {std::span(kPlaceholderStream).first(length), inflatedLength, dictionary};
}

consteval tCompressedData components(u32 length, u32 inflatedLength, u32 dictionaryCount) {
  return topography(length, inflatedLength, std::span(kPlaceholderDictionary).first(dictionaryCount));
}

consteval u32 code(const char (&text)[5]) { return text[0] << 24 | text[1] << 16 | text[2] << 8 | text[3]; }

constexpr u32 kInputDictionary[] = {0,
                                    code("ukwn"),
                                    code("ukwn"),
                                    17,
                                    code("trig"),
                                    code("tpxi"),
                                    code("trig"),
                                    code("tpxs"),
                                    code("trig"),
                                    code("pdsa"),
                                    code("pdsb"),
                                    code("pdsc"),
                                    1,
                                    3,
                                    4,
                                    5,
                                    6,
                                    2,
                                    7,
                                    18,
                                    19,
                                    20};
constexpr std::span<const u32> kShortDictionary = std::span(kInputDictionary).first(12);
constexpr auto kOutputDictionary = [] {
  auto dictionary = std::to_array(kInputDictionary);
  std::swap(dictionary[12], dictionary[17]);
  return dictionary;
}();

constexpr char kNoTerminalSet[] = "WendelThisIsNotATerminalSet";

consteval tTerminalSetNames terminalSets(std::initializer_list<const char*> own) {
  tTerminalSetNames names;
  names.fill(kNoTerminalSet);
  std::ranges::copy(own, names.begin());
  names[25] = "WendelDSTARTRIGC";
  names[26] = "WendelDSTARTRIGB";
  names[27] = "WendelDSTARTRIGA";
  names[30] = "WendelSTARTRIG";
  return names;
}

consteval tTerminalSetNames controllerSets(const char* engine, const char* otherEngine) {
  return terminalSets({engine, "CTR0", "CTR1", "CTR2", "CTR3", "TRIGBUS", otherEngine, "triggers/DI", "triggers/DO",
                       "triggers/IT0", "triggers/IT1"});
}

constexpr tTerminalSetNames kAISets = controllerSets("AI", "triggers/AO");
constexpr tTerminalSetNames kAOSets = controllerSets("AO", "triggers/AI");
constexpr tTerminalSetNames kTwoAISets = terminalSets({"AI", "TRIGBUS"});
constexpr tTerminalSetNames kTwoAOSets = terminalSets({"AO", "TRIGBUS"});
constexpr tTerminalSetNames kThreeSets = terminalSets({"AI", "AO", "TRIGBUS"});

template <u32... kRecords>
constexpr u32 kSlices[] = {kRecords...};

/// The engine, counters 0 to 3, the PLL, the trigger lines.
template <u32 kEngine, u32 kTriggers>
constexpr tRoutableLayout kWithPLL = {kSlices<kEngine, 10, 10, 10, 10, 2, kTriggers>, true, true};

/// None, the engine, counters 0 to 3, the trigger lines.
template <u32 kEngine, u32 kTriggers>
constexpr tRoutableLayout kWithoutPLL = {kSlices<2, kEngine, 10, 10, 10, 10, kTriggers>, false, true};

// None, the timing engines, their shared resources.
constexpr tRoutableLayout kTwoEngines = {kSlices<2, 8, 8, 22>, false, false};
constexpr tRoutableLayout kThreeEngines = {kSlices<2, 8, 8, 8, 22>, false, false};
constexpr tRoutableLayout kFourEngines = {kSlices<2, 8, 8, 8, 8, 22>, false, false};

// clang-format off
constexpr tRoutingData kFamilies[kRoutingFamilyCount] = {
    {"nBrisa::tTopography", topography(24887, 146239, kInputDictionary), kAISets,
     318, kWithPLL<16, 52>, components(29500, 149493, 561)},
    {"nCorvo::tTopography", topography(24887, 146239, kInputDictionary), kAISets,
     318, kWithPLL<16, 52>, components(29500, 149493, 561)},
    {"nDunmar::tTopography", topography(20619, 121510, kInputDictionary), kAISets,
     307, kWithPLL<16, 34>, components(22015, 109382, 525)},
    {"nEskarel::tTopography", topography(24527, 144730, kInputDictionary), kAISets,
     309, kWithoutPLL<16, 52>, components(29239, 148796, 529)},
    {"nFalun::tTopography", topography(2740, 12013, kShortDictionary), kTwoAOSets,
     65, kTwoEngines, components(1979, 9639, 81)},
    {"nGorsk::tTopography", topography(16819, 102582, kInputDictionary), kAISets,
     263, kWithoutPLL<8, 29>, components(17147, 87950, 182)},
    {"nIlvar::tTopography", topography(24420, 142935, kOutputDictionary), kAOSets,
     310, kWithPLL<8, 52>, components(28507, 146038, 469)},
    {"nJastro::tTopography", topography(2795, 12054, kShortDictionary), kTwoAISets,
     64, kTwoEngines, components(1994, 9639, 81)},
    {"nKelvor::tTopography", topography(3695, 16313, kShortDictionary), kTwoAISets,
     71, kFourEngines, components(2128, 11601, 81)},
    {"nLumbra::tTopography", topography(3695, 16313, kShortDictionary), kTwoAISets,
     71, kFourEngines, components(2128, 11601, 81)},
    {"nPXIe_8535::tTopography", topography(24527, 144730, kInputDictionary), kAISets,
     309, kWithoutPLL<16, 52>, components(29239, 148796, 529)},
    {"nPXIe_8676::tTopography", topography(3822, 16602, kShortDictionary), kThreeSets,
     82, kFourEngines, components(2147, 11601, 81)},
    {"nPXIe_8694_2AI_AD7768::tTopography", topography(2795, 12054, kShortDictionary), kTwoAISets,
     64, kTwoEngines, components(1994, 9639, 81)},
    {"nMorvik::tTopography", topography(2773, 12073, kShortDictionary), kTwoAISets,
     61, kTwoEngines, components(1987, 9639, 81)},
    {"nOrlan::tTopography", topography(3255, 14288, kShortDictionary), kTwoAISets,
     71, kThreeEngines, components(2069, 10620, 81)},
    {"nPradis::tTopography", topography(20619, 121510, kInputDictionary), kAISets,
     307, kWithPLL<16, 34>, components(22015, 109382, 525)},
};
// clang-format on

}  // namespace

const tRoutingData& routingDataOf(tRoutingFamily family) { return kFamilies[static_cast<size_t>(family)]; }

u32 parseTerminalSetsMask(tRoutingFamily family, std::span<const std::string_view> names) {
  const tTerminalSetNames& sets = routingDataOf(family).terminalSets;
  u32 mask = 0;
  for (u32 bit = 0; bit < sets.size(); ++bit) {
    const std::string_view set = sets[bit];
    if (set != kNoTerminalSet && std::ranges::find(names, set) != names.end()) mask |= 1u << bit;
  }
  return mask;
}

}  // namespace nQelVarnel100
