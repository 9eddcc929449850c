#pragma once

#include <qel/acquisition/streams.h>

#include "frame/status.h"
#include "settings/records/input_transfer_data.h"

namespace nQelPellam100 {

/// How far the on-demand reads of a run have come, in points and in time.
class tReadPosition {
 public:
  /// The settings stay their owner's.
  explicit tReadPosition(const tInputImmediateTransferData& settings) : settings_(settings) {}

  void restart();
  /// Gives the sink, if any, the timing of a read that begins here. A run's time counts from its first such read.
  void stamp(iTimeStampSink* sink, tStatus2& status);
  /// How many of `count` points the run still has.
  u32 limitToRemaining(u32 count) const;
  void countPoint();
  bool isDone() const { return done_; }

 private:
  const tInputImmediateTransferData& settings_;
  tAbsoluteTime runStart_;
  u64 pointsRead_ = 0;
  bool done_ = false;
};

}  // namespace nQelPellam100
