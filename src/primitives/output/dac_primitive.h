#pragma once

#include <qel/broker/object.h>

#include "primitives/primitive.h"
#include "settings/records/output_transfer_data.h"

namespace nQelPellam100 {

/// One analog-output channel.
class iDACPrimitive : public tImplements<iDACPrimitive, iTaskSteps> {
 public:
  virtual void setSettings(const tDACChannelSettings& settings, tStatus2& status) = 0;
  /// For a DAC that has waits to end.
  virtual void interrupt(tStatus2&) {}
  /// True when the DAC takes single samples.
  virtual bool writeSample(i16 code, tStatus2& status) = 0;
  virtual void setSwitch(bool on, tStatus2& status) = 0;
};

/// What a DAC offers whose register writes can go out together with those of the task's other channels.
class iPolyWriteDAC : public tImplements<iPolyWriteDAC> {
 public:
  /// Appends the writes that would send the code.
  virtual void collectSampleWrites(i16 code, tSequence<u32>& offsets, tSequence<u32>& values, tStatus2& status) = 0;
  virtual void flushSampleWrites(const tSequence<u32>& offsets, const tSequence<u32>& values, tStatus2& status) = 0;
};

/// A task's DACs in the order of its channels; not owned.
using tDACPrimitives = tSequence<iDACPrimitive*>;

}  // namespace nQelPellam100
