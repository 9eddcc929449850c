#pragma once

#include "regmaps/modules/common/qel_common.h"

namespace nQelPellam100 {

/// The common block of the families that do not publish it. The registers are the same, so one class serves both.
using tQelCommonCompactRegMap = tQelCommonRegMap;

}  // namespace nQelPellam100
