#include "primitives/translators/engine_translators.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "vibrextimingengineenumtranslators";

constexpr tTranslationRun kTerminals[] = {{0, 12}, {1, 12}, {2, 3, 14}, {4, 11, 0}, {12, 13, 9}, {14, 8}, {15, 13}};
constexpr tTranslationRun kOlderTriggerTerminals[] = {{1, 0}, {15, 2}, {16, 1}};
constexpr tTranslationRun kOlderPauseTerminals[] = {{0, 0}, {16, 1}};
constexpr tTranslationRun kOlderSyncTerminals[] = {{1, 0}, {16, 1}};
constexpr tTranslationRun kTwoValues[] = {{0, 1, 0}};
constexpr tTranslationRun kThreeValues[] = {{0, 2, 0}};

}  // namespace

constinit const tTranslator translateEngineTerminal{kTerminals, 0, {kSource, 117}};
constinit const tTranslator translateEngineClockOption{kThreeValues, 0, {kSource, 207}};
constinit const tTranslator translateEngineSyncOption{kThreeValues, 0, {kSource, 171}};
constinit const tTranslator translateOlderTriggerTerminal{kOlderTriggerTerminals, 0, {kSource, 51}};
constinit const tTranslator translateOlderPauseTerminal{kOlderPauseTerminals, 0, {kSource, __LINE__}};
constinit const tTranslator translateOlderSyncTerminal{kOlderSyncTerminals, 0, {kSource, __LINE__}};
constinit const tTranslator translateOlderPolarity{kTwoValues, 0, {kSource, 135}};
constinit const tTranslator translateOlderClockOption{kThreeValues, 0, {kSource, 190}};

}  // namespace nQelPellam100
