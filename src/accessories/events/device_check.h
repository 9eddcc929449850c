#pragma once

#include "accessories/events/kernel_event_queue.h"

namespace nQelPellam100 {

class tAccessoryManager;

enum class tCheckOutcome { kDone, kRetry };

/// What the checking thread does for one event. It counts the change, and for an accessory that was plugged in reads
/// its EEPROM anew and tells the event handler unless it is the expected one. Data that do not match may come from a
/// connector that is still bouncing, so they are believed only after five retries.
tCheckOutcome checkDevice(tAccessoryManager& manager, const tAccessoryEvent& event, tStatus2& status);

}  // namespace nQelPellam100
