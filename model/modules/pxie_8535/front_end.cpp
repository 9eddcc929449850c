/*
 * Collects what the driver must set up before a channel can convert: group resets, group settings
 * and four driven lines for each channel. addMask decodes the paired bits of the line registers
 * into levels and driven masks, and isReady combines these with the group state. A reset drops the
 * driven masks, so lines must be written after the last reset.
 */
#include "model/modules/pxie_8535/front_end.h"

#include <algorithm>

namespace model {
namespace {

constexpr u32 kGroupStride = 0x1C;
constexpr u32 kReset = bit(4);
constexpr u32 kFault = bit(8);

// Four banks of eight channels take turns, the second and the third exchanged.
u32 channelAt(u32 position) {
  // Position 5 gives bank 5 % 4 = 1, which starts at 16, plus 5 / 4 = 1: channel 17.
  constexpr u32 kBanks[] = {0, 16, 8, 24};
  return kBanks[position % 4] + position / 4;
}

}  // namespace

t8535FrontEnd::t8535FrontEnd(tBoard& board, u32 base) : tDevice(board, base) {
  addMask(0x400, 0x404, gainA, false);
  addMask(0x40C, 0x410, gainB, false);
  addMask(0x41C, 0x438, select, true);
  addMask(0x454, 0x470, orderCode, true);
  for (u32 group = 0; group < groupSettings_.size(); ++group) {
    storage(0x420 + group * kGroupStride, groupSettings_[group]);
    onWrite<u32>(0x42C + group * kGroupStride, [this, group](u32 value) {
      if ((value & kReset) == 0) return;
      resetGroups_ |= bit(group);
      // Resetting one group forgets the driven lines of all 32 channels; the levels stay.
      gainA.driven = gainB.driven = select.driven = orderCode.driven = 0;
    });
    onRead<u32>(0x430 + group * kGroupStride, [this, group] { return faultyGroups & bit(group) ? kFault : 0; });
  }
  onWrite<u32>(0x90C, [this](u32 value) { dspValues[field(value, 4, 0)] = field(value, 28, 8); });
}

// Of a line's two bits the upper says whether to drive it, the lower how.
void t8535FrontEnd::addMask(u32 low, u32 high, tLines& lines, bool byPosition) {
  for (const u32 first : {0, 16}) {
    onWrite<u32>(first == 0 ? low : high, [&lines, first, byPosition](u32 value) {
      // Value 0xB has the pairs 11 and 10 from the bottom: the first place is driven high, the
      // second low. A pair with its upper bit clear leaves the line untouched.
      for (u32 place = first; value != 0; ++place, value >>= 2) {
        if ((value & 2) == 0) continue;
        const u32 line = bit(byPosition ? channelAt(place) : place);
        lines.driven |= line;
        lines.levels = value & 1 ? lines.levels | line : lines.levels & ~line;
      }
    });
  }
}

bool t8535FrontEnd::isReady(u32 channel) const {
  const u32 driven = gainA.driven & gainB.driven & select.driven & orderCode.driven;
  // The range check on channel comes before bit(channel), so a number of 32 or more gives false
  // without being used as a shift.
  return resetGroups_ == 0xF && std::ranges::count(groupSettings_, 0xFFFFu) == 4 && channel < dspValues.size() &&
         (driven & bit(channel)) != 0;
}

}  // namespace model
