#pragma once

#include "primitives/translators/translator.h"

// The terminals and options of the timing engines in the modules' FPGAs.
namespace nQelPellam100 {

// The resampling engines.
extern const tTranslator translateEngineTerminal;
extern const tTranslator translateEngineClockOption;  // the timing record's word 6

extern const tTranslator translateEngineSyncOption;

// The older engine.
extern const tTranslator translateOlderTriggerTerminal;
extern const tTranslator translateOlderPauseTerminal;
extern const tTranslator translateOlderSyncTerminal;
extern const tTranslator translateOlderPolarity;
extern const tTranslator translateOlderClockOption;

}  // namespace nQelPellam100
