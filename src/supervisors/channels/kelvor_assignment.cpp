/*
 * Works out how many synchronizers and ADC banks a set of channels needs, and writes the
 * synchronizers granted back into the channel settings. The assignment overwrites both masks of
 * the head, so a `tKelvorDemand` has to be taken from it beforehand. Positions can be looked up
 * only afterwards, since they rest on the keys that the assignment sets.
 */
#include "supervisors/channels/kelvor_assignment.h"

#include <algorithm>

#include "primitives/channels/kelvor/adc_bank.h"
#include "primitives/channels/kelvor/dsp_synchronizer.h"

namespace nQelVarnel100 {
namespace {

constexpr u32 kLanes = tKelvorDspSynchronizerPrimitive::kLanes;
constexpr u32 kBlocksPerHalf = tKelvorDspSynchronizerPrimitive::kBlocksPerHalf;

// An assignment word has a bit for each synchronizer block, except for the two that leave the choice open.
constexpr u32 kLowerHalf = 0x0F;
constexpr u32 kUpperHalf = 0xF0;
constexpr u32 kAnyOfLowerHalf = 0x1F;
constexpr u32 kAnyOfUpperHalf = 0xF1;

constexpr u32 kNoPosition = 0xFFFFFFFF;

}  // namespace

std::optional<tKelvorDemand> tKelvorDemand::of(const tChannelHead& head) {
  const u32 word = head.secondMask;
  // Tested first, because 0x1F and 0xF1 have bits in both halves and would be refused below.
  if (word == kAnyOfLowerHalf || word == kAnyOfUpperHalf) {
    return tKelvorDemand{head.channelMask, word, word == kAnyOfUpperHalf, false};
  }
  const bool lower = (word & kLowerHalf) != 0;
  const bool upper = (word & kUpperHalf) != 0;
  // The blocks must lie in exactly one half: 0x03 is lower and 0x30 upper, while 0 and 0x11 give
  // no demand.
  if (lower == upper) return std::nullopt;
  return tKelvorDemand{head.channelMask, word, upper, true};
}

u32 tKelvorDemand::dspCount() const {
  // Not std::popcount, which calls the compiler's runtime library.
  u32 count = 0;
  for (u32 rest = channels; rest != 0; rest >>= 1) count += rest & 1;
  // Rounds up, so kLanes channels need one synchronizer and kLanes + 1 need two.
  return (count + kLanes - 1) / kLanes;
}

u32 tKelvorDemand::bankCount() const {
  constexpr u32 kBankSize = tKelvorAdcBankConfigPrimitive::kChannels;
  u32 count = 0;
  // Each step drops one bank's bits, and a bank counts once however many of its channels are used.
  for (u32 rest = channels; rest != 0; rest >>= kBankSize) count += rest % (1 << kBankSize) != 0;
  return count;
}

void checkAssignable(const tKelvorChannelConfigData& data, u32 dspCount, tStatus2& status) {
  data.checkContainers(status);
  // The shortest list decides, because the assignment indexes all three by the same number.
  if (std::min({data.channelRecords.size(), data.wordLists.size(), data.listGroups.size()}) < dspCount) {
    setTStatus2(status, kBadState, {kKelvorChannelSupervisorSource, __LINE__});
  }
}

void assignDspSynchronizers(tKelvorChannelConfigData& data, std::span<const u32> granted, u32 half, tStatus2& status) {
  checkAssignable(data, granted.size(), status);
  if (status.isFatal()) return;

  u32 blocks = 0;
  u32 lanes = 0;
  for (size_t i = 0; i < granted.size(); ++i) {
    data.channelRecords[i].index = granted[i] + half * kBlocksPerHalf;
    // The record's index counts blocks across both halves, but the keys keep the number within the
    // half: a grant of 1 in the upper half gives index 1 + kBlocksPerHalf and key 1.
    data.wordLists[i].key = data.listGroups[i].key = granted[i];
    blocks |= 1u << data.channelRecords[i].index;

    u32 position = kLanes * granted[i];
    for (const u32 channel : data.wordLists[i].words) {
      auto* const entry = std::ranges::find(data.entries, channel, &tKelvorChannelEntry::channel);
      if (entry == data.entries.end()) {
        setTStatus2(status, kBadState, {kKelvorChannelSupervisorSource, 702});
        return;
      }
      entry->slot = position;
      // The remainder binds tighter than the shift and uses the position before its increment, so
      // position 33 sets bit 1.
      lanes |= 1u << position++ % 32;
    }
  }
  data.head.secondMask = blocks;
  data.head.channelMask = lanes;
}

u32 positionOfChannel(const tKelvorChannelConfigData& data, u32 channel, tStatus2& status) {
  for (const tKeyedWordList& list : data.wordLists) {
    const u32* const found = std::ranges::find(list.words, channel);
    // The same sum that gave the channel's entry its slot.
    if (found != list.words.end()) return kLanes * list.key + static_cast<u32>(found - list.words.begin());
  }
  setTStatus2(status, kBadState, {kKelvorChannelSupervisorSource, 804});
  return kNoPosition;
}

}  // namespace nQelVarnel100
