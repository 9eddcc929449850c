#pragma once

#include <qel/hrt/time.h>

#include "frame/namespaces.h"
#include "settings/records/input_transfer_data.h"

// Time stamps and sample intervals are seconds in signed 64.64 fixed point. All arithmetic wraps.
namespace nQelPellam100 {

constexpr tAbsoluteTime toTime(const tU128Value& value) { return {value.low(), static_cast<i64>(value.high())}; }

/// Replaces `a` by the product, whose magnitude is rounded to the nearest step.
void multiplyFixed64x64(tAbsoluteTime& a, const tAbsoluteTime& b);

/// The time `samples` intervals after `start`.
tAbsoluteTime advanceTime(const tAbsoluteTime& start, u64 samples, const tAbsoluteTime& interval);

}  // namespace nQelPellam100
