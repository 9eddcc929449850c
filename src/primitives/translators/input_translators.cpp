#include "primitives/translators/input_translators.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "inputenumtranslators";

// The holes and the values that move are the chip's: each selector has its own set of inputs.
constexpr tTranslationRun kTerminals[] = {{0, 28, 0}, {30, 39, 30}, {41, 60, 41}, {62, 40}, {63, 29}};
constexpr tTranslationRun kTerminalsB[] = {{0, 27, 0}, {30, 39, 30}, {41, 60, 41}, {61, 40}};
constexpr tTranslationRun kTriggerTerminals[] = {{0, 28, 0}, {30, 31, 30}, {36, 39, 36}, {41, 60, 41}, {61, 40}};

constexpr u32 kNoSourceCode = 28;
constexpr tTranslationRun kSources[] = {{0, kNoSourceCode}, {1, 17, 1}, {19, 18}, {20, 27, 20},
                                        {29, 30, 29},       {32, 0},    {33, 19}, {34, 31}};

constexpr tTranslationRun kTwoBits[] = {{0, 3, 0}};
constexpr tTranslationRun kTriggerOptions[] = {{0, 2, 0}};
constexpr tTranslationRun kBooleans[] = {{0, 1, 0}};

}  // namespace

constinit const tTranslator translateInputTerminal{kTerminals, 0, {kSource, 364}};
constinit const tTranslator translateInputTerminalB{kTerminalsB, 0, {kSource, 608}};
constinit const tTranslator translateInputTerminalC{kTriggerTerminals, 0, {kSource, 825}};
constinit const tTranslator translateInputTerminalD{kTriggerTerminals, 0, {kSource, 1036}};
constinit const tTranslator translateInputSourceCode{kSources, kNoSourceCode, {kSource, 1243}};
constinit const tTranslator translateEngineTwoBitCode{kTwoBits, 0, {kSource, 1286}};
constinit const tTranslator translateInputTwoBitCode{kTwoBits, 0, {kSource, 1304}};
constinit const tTranslator translateTriggerOption{kTriggerOptions, 0, {kSource, __LINE__}};
constinit const tTranslator translateBoolean{kBooleans, 0, {kSource, __LINE__}};

}  // namespace nQelPellam100
