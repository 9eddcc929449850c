#include "primitives/translators/translator.h"

namespace nQelPellam100 {

u32 tTranslator::operator()(u32 value, tStatusView status) const {
  for (const tTranslationRun& run : table) {
    if (value >= run.first && value <= run.last) return run.code + (value - run.first);
  }
  status.set(kBadState, origin);
  return fallback;
}

}  // namespace nQelPellam100
