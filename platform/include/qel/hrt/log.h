#pragma once

#include <qel/types.h>

extern "C" {
/// Formatted text to the platform layer's output.
[[gnu::format(printf, 1, 2)]] void ssprintf(const char* format, ...);

/// An entry in the event log.
[[gnu::format(printf, 5, 6)]] void _hrtLogEvent(const char* component, const char* location, i32 level,
                                                const char* text, const char* format, ...);
}
