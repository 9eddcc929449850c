#include "primitives/transfer/read_position.h"

#include <algorithm>

#include "primitives/timing/fixed_point_time.h"

namespace nQelPellam100 {

void tReadPosition::restart() {
  runStart_ = {};
  pointsRead_ = 0;
  done_ = false;
}

void tReadPosition::stamp(iTimeStampSink* sink, tStatus2& status) {
  if (status.isFatal() || sink == nullptr) return;
  if (settings_.hardwareTimed == 0) {
    sink->setFirstSampleTime(tZUDSysInfo::getTime(&status.word()), status);
    sink->setSampleInterval({}, status);
    return;
  }
  if (runStart_ == tAbsoluteTime{}) runStart_ = tZUDSysInfo::getTime(&status.word());
  const tAbsoluteTime interval = toTime(settings_.samplePeriod);
  sink->setFirstSampleTime(advanceTime(runStart_, pointsRead_, interval), status);
  sink->setSampleInterval(interval, status);
}

u32 tReadPosition::limitToRemaining(u32 count) const {
  if (settings_.finiteAcquisition == 0) return count;
  // The limit is looked at after each point, so a transfer that is not done has at least one more.
  const u64 remaining = settings_.totalSamples > pointsRead_ ? settings_.totalSamples - pointsRead_ : 1;
  return static_cast<u32>(std::min<u64>(count, remaining));
}

void tReadPosition::countPoint() {
  ++pointsRead_;
  if (settings_.finiteAcquisition != 0 && pointsRead_ >= settings_.totalSamples) done_ = true;
}

}  // namespace nQelPellam100
