/*
 * Writes the channel values, control word and channel mask of each record to a DSP synchronizer.
 * Two modules share these steps: channels are checked, then the synchronizer is programmed, and
 * uncommit clears its mask. The first module picks synchronizers by the record's index, and its
 * uncommit finds them again through the same records. The second is bound to one synchronizer,
 * does not look at the index, and can add a 64-bit value for a DSP-channel block.
 */
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"

#include <algorithm>
#include <limits>

#include "frame/rollback.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/common/double_write.h"
#include "regmaps/modules/interfaces/dsp_synchronizer.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tResamplingVibrexDspSynchronizerModule";

using iSynchronizer = iPXIe8676_ResampTEsDspSynchronizerRegMap;

constexpr u32 kChannelCount = 32;

// Has to run before `program`, where a channel of 32 or more would shift a 32-bit word too far,
// which is undefined.
void checkChannels(const tDspSynchronizerRecord& record, tStatus2& status) {
  for (const tVibrexChannelEntry& entry : record.entries) {
    if (entry.channel >= kChannelCount) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  }
}

void program(iSynchronizer& synchronizer, const tDspSynchronizerRecord& record, bool withRegister1C, tStatus2& status) {
  if (status.isFatal()) return;
  // Starts at the largest u32 so that any entry can lower it. First values 7, 3 and 5 on channels
  // 0, 2 and 4 leave 3 for reg014 and 0x15 for the mask; without entries they are 0xFFFFFFFF and
  // 0.
  u32 smallestFirstValue = std::numeric_limits<u32>::max();
  u32 channels = 0;
  for (const tVibrexChannelEntry& entry : record.entries) {
    synchronizer.reg020Array[entry.channel].writeValue(entry.firstValue, status);
    synchronizer.reg024Array[entry.channel].writeValue(entry.secondValue, status);
    smallestFirstValue = std::min(smallestFirstValue, entry.firstValue);
    channels |= 1u << entry.channel;
  }

  synchronizer.control.setBits31To29(record.word6, status).setBypass(record.bypass != 0, status);
  // With bypass on, the other control fields and the value registers in this block keep what they
  // held.
  if (record.bypass == 0) {
    synchronizer.control.setBits28To8(record.word5, status)
        .setBit0(record.longValue >> 32 != 0, status)
        .setBit1(0, status);
    // The low 32 bits go here, while bit 0 above tells whether anything lies beyond them:
    // 0x100000005 sets bit 0 and writes 5.
    synchronizer.reg004.writeValue(static_cast<u32>(record.longValue), status);
    synchronizer.reg008.writeValue(record.word1, status);
    synchronizer.reg00C.writeValue(record.word3, status);
    if (withRegister1C) {
      synchronizer.reg01C.writeBits31To16(record.word2, status);
      synchronizer.reg01C.writeBits15To0(record.word4, status);
    }
  }
  synchronizer.control.flush(status);

  synchronizer.reg014.writeValue(smallestFirstValue, status);
  synchronizer.channelMask.writeValue(channels, status);
  synchronizer.reg018.writeValue(record.word8 != 0, status);
  synchronizer.getBus()->readStatusRegister(status);
}

// Whatever the caller's status holds.
void releaseChannels(iSynchronizer& synchronizer) {
  runDiscarded([&](tStatus2& step) {
    synchronizer.channelMask.writeValue(0, step);
    synchronizer.getBus()->readStatusRegister(step);
  });
}

}  // namespace

void tResamplingVibrexDspSynchronizerModule::setRecords(const tSequence<tDspSynchronizerRecord>& records,
                                                        tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tResamplingVibrexDspSynchronizerModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tDspSynchronizerRecord& record : records_) {
    if (record.index >= synchronizers_.size()) setTStatus2(status, kBadSelector, {kSource, __LINE__});
    checkChannels(record, status);
  }
  if (status.isFatal()) return;
  for (const tDspSynchronizerRecord& record : records_) {
    program(*synchronizers_[record.index], record, record.word0 != 0, status);
  }
}

void tResamplingVibrexDspSynchronizerModule::uncommit(tStatus2&) {
  for (const tDspSynchronizerRecord& record : records_) {
    // These may be records that commit refused, so the index is checked again before it is used.
    if (record.index < synchronizers_.size()) releaseChannels(*synchronizers_[record.index]);
  }
}

tResamplingVibrexSingleDspSynchronizerModule::tResamplingVibrexSingleDspSynchronizerModule(iSynchronizer& synchronizer,
                                                                                           tDoubleWriteRegs* dspChannel,
                                                                                           u32 index)
    : synchronizer_(synchronizer), dspChannel_(dspChannel), index_(index) {
  // With a DSP-channel block, a commit before the first `setRecord` sends this value as 0x7FFFFFFF
  // and 0xFFFFFFFF.
  record_.emplace().secondLongValue = std::numeric_limits<i64>::max();
}

void tResamplingVibrexSingleDspSynchronizerModule::setRecord(const tDspSynchronizerRecord& record, tStatus2& status) {
  if (status.isNotFatal()) reportFailure(record_.emplace(record), status, {kSource, __LINE__});
}

void tResamplingVibrexSingleDspSynchronizerModule::commit(tStatus2& status) {
  reportFailure(record(), status, {kSource, __LINE__});
  checkChannels(record(), status);
  // False leaves reg01C alone whatever word0 holds; in the other module word0 decides.
  program(synchronizer_, record(), false, status);
  if (dspChannel_ == nullptr || status.isFatal()) return;
  // The high half goes out before the low half: 0x200000001 is written as 2 and then 1.
  dspChannel_->reg004.writeRegister(static_cast<u32>(record().secondLongValue >> 32), status);
  dspChannel_->reg000.writeRegister(static_cast<u32>(record().secondLongValue), status);
  dspChannel_->readStatusRegister(status);
}

void tResamplingVibrexSingleDspSynchronizerModule::uncommit(tStatus2&) { releaseChannels(synchronizer_); }

}  // namespace nQelPellam100
