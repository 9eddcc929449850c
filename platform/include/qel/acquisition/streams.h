#pragma once

#include <qel/hrt/time.h>
#include <qel/resources/supervisor.h>

namespace nQelTundel100 {

/// Takes the timing of one read: first the time, then the interval.
class iTimeStampSink {
 public:
  virtual ~iTimeStampSink() = default;

  virtual void setFirstSampleTime(const tAbsoluteTime& time, tStatus2& status) = 0;
  virtual void setSampleInterval(const tAbsoluteTime& interval, tStatus2& status) = 0;
};

class iInputStream : public nQelLisk100::tImplements<iInputStream> {
 public:
  /// Answers the number of samples stored. A read whose stores would pass `bufferSize` bytes reports kBadState and
  /// answers 0 before it takes a sample. The sink may be null.
  virtual u32 read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) = 0;

  /// The form for streams that have a buffer of their own to read from in place. All others refuse it.
  virtual u32 readInPlace(tStatus2& status) = 0;
};

class iOutputStream : public nQelLisk100::tImplements<iOutputStream> {
 public:
  /// Answers the number of samples written. A write whose loads would pass `dataSize` bytes reports kBadState and
  /// answers 0 before it sends a sample.
  virtual u32 write(u32 count, u32 timeoutMs, const void* data, u32 dataSize, tStatus2& status) = 0;

  /// The form for streams that have a buffer of their own to write to in place. All others refuse it.
  virtual u32 writeInPlace(tStatus2& status) = 0;
};

class iInputStreamPrimitiveSupervisor
    : public nQelLisk100::tImplements<iInputStreamPrimitiveSupervisor, nQelRokkel100::iPrimitiveSupervisor> {
 public:
  /// Null while nothing is reserved.
  virtual iInputStream* getStreamPrimitive() = 0;
};

class iOutputStreamPrimitiveSupervisor
    : public nQelLisk100::tImplements<iOutputStreamPrimitiveSupervisor, nQelRokkel100::iPrimitiveSupervisor> {
 public:
  /// Null while nothing is reserved.
  virtual iOutputStream* getStreamPrimitive() = 0;
};

}  // namespace nQelTundel100

extern template struct nQelLisk100::tClassWord<nQelTundel100::iInputStream>;
extern template struct nQelLisk100::tClassWord<nQelTundel100::iOutputStream>;
extern template struct nQelLisk100::tClassWord<nQelTundel100::iInputStreamPrimitiveSupervisor>;
extern template struct nQelLisk100::tClassWord<nQelTundel100::iOutputStreamPrimitiveSupervisor>;
