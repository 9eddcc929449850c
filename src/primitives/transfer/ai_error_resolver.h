#pragma once

#include "bus/single_point/error_resolver.h"

namespace nQelPellam100 {

/// The error bits of an analog-input engine. Only the gravest is reported.
class tPXIe_VX_AI_HWTSPErrorResolver final : public iHWTSPErrorResolver {
 public:
  void resolve(u32 statusWord, u32 previousCounter, u32 ringSlots, tStatus2& status) override;
};

}  // namespace nQelPellam100
