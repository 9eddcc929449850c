/*
 * Decides what one line event means for running tasks. Every event is counted, but only an active
 * line with good power and a true line status leads to a fresh read of the image, whose comparison
 * with the expected one ends in a retry, a notification or nothing.
 */
#include "accessories/events/device_check.h"

#include "accessories/accessory_manager.h"
#include "accessories/eeprom/image_comparison.h"
#include "storage/buffer.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "checkDevice";
}  // namespace

namespace {

constexpr u8 kMostRetries = 5;

/// A failure on the way only counts as a difference.
tImageMatch rereadAndCompare(tAccessoryManager& manager, tBytes image) {
  tStatus2 attempt;
  // Without this the read could answer from the accessory that was there before.
  manager.getCachingEEPROM().invalidate(attempt);
  manager.getCachingEEPROM().read(image, 0, attempt);
  const tSequence<u8> expected = manager.copyExpectedImage(attempt);
  return compareAccessoryImages(image, expected, attempt);
}

}  // namespace

tCheckOutcome checkDevice(tAccessoryManager& manager, const tAccessoryEvent& event, tStatus2& status) {
  manager.countChange(status);
  if (event.type != tAccessoryEvent::kLineActive) return tCheckOutcome::kDone;
  if (!manager.isPowerGood(status)) {
    if (status.isNotFatal()) manager.getEventHandler().accessoryUnavailable();
    return tCheckOutcome::kDone;
  }
  if (!manager.getCommunicator().readLineStatus(status)) return tCheckOutcome::kDone;
  tSequence<u8> image = allocateBuffer(tAccCachingEEPROMPrimitive::kSize, status, {kSource, __LINE__});
  if (status.isFatal()) return tCheckOutcome::kDone;

  const tImageMatch match = rereadAndCompare(manager, image);
  // Retry counts 0 to 4 ask for another attempt and 5 reports the change; kSameScaling is reported
  // at once.
  if (match == tImageMatch::kDifferent && event.retryCount < kMostRetries) return tCheckOutcome::kRetry;
  if (match != tImageMatch::kSame) manager.getEventHandler().accessoryChanged();
  return tCheckOutcome::kDone;
}

}  // namespace nQelPellam100
