/*
 * Writes software-timed samples from the caller's buffer to a task's DACs. The base class checks
 * pointers and buffer size once, so that the two ways of writing can walk over the codes without
 * further checks. Codes lie sample by sample, with one for each DAC in the order of the channels.
 * Where updates are enabled, one strobe of the timing controller follows each sample, after all
 * its DACs have their codes.
 */
#include "primitives/output/immediate_transfer.h"
#include "frame/class_instances.h"

#include <cstring>

#include "primitives/output/output_timing_controller.h"

namespace nQelVarnel100 {
namespace {

// The last code starts at (codes - 1) * stride and needs two bytes. Three codes with stride 4 need
// 10 bytes: (10 - 2) / 4 is 2, which is enough, while 9 bytes give 1 and are refused. Dividing
// rather than multiplying avoids an overflow. With stride 0 every DAC gets the same code, so two
// bytes will do.
bool codesFit(u64 codes, u32 stride, u32 dataSize) {
  if (codes == 0) return true;
  return dataSize >= sizeof(i16) && (stride == 0 || codes - 1 <= (dataSize - sizeof(i16)) / stride);
}

}  // namespace

void tAOImmedTransferBase::setTransferSettings(const tAOImmedTransferData& settings, tStatus2& status) {
  if (status.isNotFatal()) settings_ = settings;
}

void tAOImmedTransferBase::setTimingController(tKRX9OutputTimingControllerPrimitive* controller, tStatus2& status) {
  if (status.isNotFatal()) controller_ = controller;
}

void tAOImmedTransferBase::setDACPrimitives(const tDACPrimitives* dacs, tStatus2& status) {
  if (status.isNotFatal()) dacs_ = dacs;
}

u32 tAOImmedTransferBase::write(u32 count, u32, const void* data, u32 dataSize, tStatus2& status) {
  if (status.isFatal() || count == 0) return 0;
  if (dacs_ == nullptr || (updatesAreEnabled(settings_) && controller_ == nullptr)) {
    setTStatus2(status, kBadPointer, {refusals_.source, __LINE__});
  } else if (!codesFit(u64{count} * dacs_->size(), settings_.sampleStride, dataSize)) {
    setTStatus2(status, kBadState, {refusals_.source, __LINE__});
  }
  if (status.isFatal()) return 0;
  return writeSamples(count, *dacs_, {static_cast<const u8*>(data), settings_.sampleStride}, status);
}

u32 tAOImmedTransferBase::writeInPlace(tStatus2& status) {
  setTStatus2(status, kWriteFormNotSupported, {refusals_.source, refusals_.writeInPlace});
  return 0;
}

i16 tAOImmedTransferBase::tCodes::next() {
  i16 code = 0;
  // Copied bytewise, because the stride may put a code at an odd address.
  std::memcpy(&code, data + position, sizeof(code));
  position += stride;
  return code;
}

void tAOImmedTransferBase::updateIfEnabled(tStatus2& status) {
  // The controller needs no test here: write refuses to start when updates are enabled without
  // one.
  if (updatesAreEnabled(settings_)) controller_->waitIdleThenStrobe(status);
}

// The six numbers follow the step order of the base class, from commit to uncommit; a refused
// stop, step 3, records 158.
tAOImmedTransferPrimitive::tAOImmedTransferPrimitive()
    : tImplements(tRefusals{"tAOImmedTransferPrimitive", 106, {131, 140, 149, 158, 167, 176}}) {}

u32 tAOImmedTransferPrimitive::writeSamples(u32 count, const tDACPrimitives& dacs, tCodes codes, tStatus2& status) {
  u32 samples = 0;
  for (; samples < count; ++samples) {
    for (iDACPrimitive* dac : dacs) dac->writeSample(codes.next(), status);
    updateIfEnabled(status);
    // Leaves before the count goes up: an error in the third sample returns 2. The remaining DACs
    // of that sample are still called.
    if (status.isFatal()) break;
  }
  return samples;
}

tPolyWriteAOImmedTransferPrimitive::tPolyWriteAOImmedTransferPrimitive()
    : tImplements(tRefusals{"tPolyWriteAOImmedTransferPrimitive", 120, {145, 154, 163, 172, 181, 190}}) {}

u32 tPolyWriteAOImmedTransferPrimitive::writeSamples(u32 count, const tDACPrimitives& dacs, tCodes codes,
                                                     tStatus2& status) {
  tSequence<u32> offsets;
  tSequence<u32> values;
  u32 samples = 0;
  // The count goes up before the status is tested, so an error in the third sample returns 3.
  for (; samples < count && status.isNotFatal(); ++samples) {
    iPolyWriteDAC* last = nullptr;
    for (iDACPrimitive* dac : dacs) {
      last = checkedCast<iPolyWriteDAC>(dac, status);
      if (last == nullptr) return 0;
      last->collectSampleWrites(codes.next(), offsets, values, status);
    }
    // The sequences hold the writes of all the DACs, and the last one sends them for the whole
    // task.
    if (last != nullptr && status.isNotFatal()) last->flushSampleWrites(offsets, values, status);
    updateIfEnabled(status);
    // Without this the next sample would send the old writes again.
    offsets.clear();
    values.clear();
  }
  return samples;
}

}  // namespace nQelVarnel100
