#include "primitives/transfer/ai_error_resolver.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tPXIe_VX_AI_HWTSPErrorResolver";

void tPXIe_VX_AI_HWTSPErrorResolver::resolve(u32 statusWord, u32, u32, tStatus2& status) {
  constexpr u32 kScanOverrunBit = 1u << 26;
  constexpr u32 kConversionOverrunBit = 1u << 25;
  constexpr u32 kOverflowBit = 1u << 24;

  if (statusWord & kScanOverrunBit) setTStatus2(status, kScanOverrun, {kSource, __LINE__});
  if (statusWord & kConversionOverrunBit) setTStatus2(status, kConversionOverrun, {kSource, __LINE__});
  if (statusWord & kOverflowBit) setTStatus2(status, kSinglePointOverflow, {kSource, __LINE__});
}

}  // namespace nQelPellam100
