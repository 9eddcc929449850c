#include "primitives/translators/channel_translators.h"

namespace nQelPellam100 {
namespace {

constexpr char kConfigurationSource[] = "channelconfigurationenumtranslators";
constexpr char kTimingModeSource[] = "timingmodeenumtranslators";
constexpr char kTriggerSource[] = "analogtriggerenumtranslators";
constexpr char kCouplingSource[] = "couplingenumtranslators";
constexpr char kBridgeSource[] = "bridgeconfigenumtranslators";
constexpr char kResistanceSource[] = "resistanceconfigenumtranslators";

constexpr tTranslationRun kScan[] = {{1, 0}, {2, 3}, {3, 8}, {4, 4}, {5, 8, 10}};
constexpr tTranslationRun kCalAI[] = {{2, 6}, {4, 5, 4}, {16, 0}, {17, 2}, {18, 1}, {19, 3}};
constexpr tTranslationRun k8676[] = {{2, 7}, {3, 3}, {16, 1}, {17, 5}, {20, 0}, {21, 4}, {22, 2}, {23, 6}};
constexpr tTranslationRun kJastro[] = {{2, 1}, {3, 0}, {10, 15, 2}};
constexpr tTranslationRun kBrisaModes[] = {{5, 10, 2}, {11, 15}};
constexpr tTranslationRun kCorvoModes[] = {{12, 21, 0}};
constexpr tTranslationRun kTriggerModes[] = {{0, 2, 0}, {3, 4}, {4, 6}};
constexpr tTranslationRun kCouplings[] = {{0, 1, 0}};
constexpr tTranslationRun kBridges[] = {{0, 2}, {1, 1}, {2, 0}};
constexpr tTranslationRun kSecondBridges[] = {{0, 3, 0}};
constexpr tTranslationRun kResistances[] = {{2, 4, 0}};

}  // namespace

constinit const tTranslator translateScanChannelConfiguration = {kScan, 3, {kConfigurationSource, __LINE__}};
constinit const tTranslator translateCalAIChannelConfiguration = {kCalAI, 6, {kConfigurationSource, __LINE__}};
constinit const tTranslator translate8676ChannelConfiguration = {k8676, 3, {kConfigurationSource, __LINE__}};
constinit const tTranslator translateJastroChannelConfiguration = {kJastro, 0, {kConfigurationSource, __LINE__}};
constinit const tTranslator translateBrisaTimingMode = {kBrisaModes, 2, {kTimingModeSource, __LINE__}};
constinit const tTranslator translateCorvoTimingMode = {kCorvoModes, 0, {kTimingModeSource, __LINE__}};
constinit const tTranslator translateAnalogTriggerMode = {kTriggerModes, 0, {kTriggerSource, __LINE__}};
constinit const tTranslator translateCoupling = {kCouplings, 0, {kCouplingSource, __LINE__}};
constinit const tTranslator translateBridgeConfiguration = {kBridges, 2, {kBridgeSource, __LINE__}};
constinit const tTranslator translateSecondBridgeConfiguration = {kSecondBridges, 0, {kBridgeSource, __LINE__}};
constinit const tTranslator translateResistanceConfiguration = {kResistances, 0, {kResistanceSource, __LINE__}};

}  // namespace nQelPellam100
