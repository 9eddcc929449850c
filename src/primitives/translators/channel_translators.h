#pragma once

#include "primitives/translators/translator.h"

// The channel settings of the modules' front ends.
namespace nQelPellam100 {

extern const tTranslator translateScanChannelConfiguration;
extern const tTranslator translateCalAIChannelConfiguration;
extern const tTranslator translate8676ChannelConfiguration;
extern const tTranslator translateJastroChannelConfiguration;

extern const tTranslator translateBrisaTimingMode;
extern const tTranslator translateCorvoTimingMode;

/// The trigger mode of a task without an analog trigger. It has no code.
inline constexpr i32 kNoAnalogTrigger = 5;
extern const tTranslator translateAnalogTriggerMode;

extern const tTranslator translateCoupling;
extern const tTranslator translateBridgeConfiguration;
extern const tTranslator translateSecondBridgeConfiguration;
extern const tTranslator translateResistanceConfiguration;

}  // namespace nQelPellam100
