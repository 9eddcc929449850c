#include "primitives/translators/output_translators.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "outputenumtranslators";

constexpr tTranslationRun kSignals[] = {{0, 28}, {1, 17, 1}, {19, 27, 19}, {29, 30, 29}, {32, 0}, {33, 18}, {34, 31}};
constexpr tTranslationRun kLinesA[] = {{0, 27, 0}, {30, 31, 30}, {32, 33, 28}, {34, 46, 32}, {48, 63, 45}, {65, 61}};
constexpr tTranslationRun kLinesB[] = {{0, 17, 0},   {19, 27, 19}, {30, 31, 30}, {32, 18},
                                       {33, 34, 28}, {35, 46, 32}, {48, 64, 45}};
constexpr tTranslationRun kLinesC[] = {{0, 17, 0},   {20, 27, 20}, {30, 31, 30},
                                       {32, 33, 18}, {34, 46, 32}, {48, 63, 45}};

}  // namespace

constinit const tTranslator translateOutputSignal = {kSignals, 28, {kSource, __LINE__}};
constinit const tTranslator translateOutputLineA = {kLinesA, 0, {kSource, __LINE__}};
constinit const tTranslator translateOutputLineB = {kLinesB, 0, {kSource, __LINE__}};
constinit const tTranslator translateOutputLineC = {kLinesC, 0, {kSource, __LINE__}};

}  // namespace nQelPellam100
