#pragma once

#include "primitives/translators/translator.h"

// The signal and terminal selections of the timing controller's output engine.
namespace nQelPellam100 {

extern const tTranslator translateOutputSignal;
extern const tTranslator translateOutputLineA;
extern const tTranslator translateOutputLineB;
extern const tTranslator translateOutputLineC;

}  // namespace nQelPellam100
