#pragma once

#include "primitives/translators/translator.h"

// The terminals and modes of the input timing settings in the timing controller's codes.
namespace nQelPellam100 {

extern const tTranslator translateInputTerminal;
extern const tTranslator translateInputTerminalB;
extern const tTranslator translateInputTerminalC;
extern const tTranslator translateInputTerminalD;
extern const tTranslator translateInputSourceCode;
extern const tTranslator translateInputTwoBitCode;
/// The same for the timing engine of a module FPGA.
extern const tTranslator translateEngineTwoBitCode;
extern const tTranslator translateTriggerOption;
/// For polarities and the other words that must be 0 or 1.
extern const tTranslator translateBoolean;

}  // namespace nQelPellam100
