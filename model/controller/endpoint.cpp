/*
 * Forwards interrupt status words to the bridge's ring and writes updates of listed registers into
 * host memory, each under its own switch. Register writes only set switches, addresses and lists;
 * data moves when a model calls push, or when the ring calls contribute for a status block.
 * Sources report changes through statusChanged, which drops them while forwarding is off.
 */
#include "model/controller/endpoint.h"

#include "model/controller/interrupt_sources.h"

namespace model {
namespace {

constexpr u32 kCapabilities = 0x2000;
constexpr u32 kPushControl = 0x2004;
constexpr u32 kAddressLow = 0x2008;
constexpr u32 kAddressHigh = 0x200C;
constexpr u32 kChannelControl = 0x2080;
constexpr u32 kInterruptControl = 0x2204;
constexpr u32 kStatusPlacement = 0x2208;
constexpr u32 kEntries = 0x2400;

// Commands of all three kinds of control register.
constexpr u32 kStart = bit(0);
constexpr u32 kStop = bit(1);
constexpr u32 kBusy = bit(0);

// With both bits set the stop wins, because it is tested last; with neither, the state stays as it
// was.
void obey(u32 command, bool& running) {
  if (command & kStart) running = true;
  if (command & kStop) running = false;
}

}  // namespace

tEndpoint::tEndpoint(tBoard& board, u32 base) : tDevice(board, base), ring_(board.get<tInterruptRing>()) {
  ring_.addContributor([this](tInterruptRing::tStatusBlock& block) { contribute(block); });
  onWrite<u32>(kInterruptControl, [this](u32 command) {
    obey(command, forwarding_);
    // Changes that came while forwarding was off were dropped, so switching it on has to tell the
    // ring anew.
    statusChanged();
  });
  storage(kStatusPlacement, statusPlacement_);

  // With the default 11 channels of 8 entries this reads 0xB08.
  onRead<u32>(kCapabilities, [this] { return u32{channelCount} << 8 | entriesPerChannel; });
  onWrite<u32>(kPushControl, [this](u32 command) { obey(command, pushEnabled_); });
  storage(kAddressLow, addressLow_);
  storage(kAddressHigh, addressHigh_);
  for (u32 n = 0; n < kChannelRegisters; ++n) {
    onWrite<u32>(kChannelControl + 4 * n, [this, n](u32 command) {
      obey(command, channels_[n].running);
      // The first update after a stop and a new start therefore carries the count 1 again.
      if (command & kStop) channels_[n].updates = 0;
    });
    onRead<u32>(kChannelControl + 4 * n, [this, n] { return channels_[n].running || stuckBusy ? kBusy : 0; });
  }
  for (u32 n = 0; n < kEntryRegisters; ++n) writable(kEntries + 4 * n, entries_[n]);
}

bool tEndpoint::push(u32 channel, u32 statusWord) {
  const auto lock = board().lock();
  if (!isPushing(channel)) return false;

  // Each area spans twice the entry count in words: with 8 entries that is 64 bytes, so channel 3
  // starts 192 bytes above the base.
  u64 address = (u64{addressHigh_} << 32 | addressLow_) + u64{channel} * 2 * entriesPerChannel * sizeof(u32);
  const auto append = [&](u32 word) {
    board().store(address, word);
    address += sizeof word;
  };

  const u32 count = ++channels_[channel].updates;
  append(count);
  append(statusWord);
  for (u32 index = 0; index < entriesPerChannel; ++index) {
    // With 8 entries per channel, channel 15 ends at index 127, the last entry register; `at`
    // throws beyond that.
    const u32 entry = entries_.at(channel * entriesPerChannel + index);
    const u32 sizeCode = field(entry, 31, 30);
    if (sizeCode == 0) break;
    // Codes 2 and 3 are 16 and 32 bits; 8 bits for code 1 is an assumed value.
    append(static_cast<u32>(board().peek(base() + field(entry, 17, 0), 4u << sizeCode)));
  }
  if (!tearPushes) append(count);
  return true;
}

// Assumed meaning: the low byte of the placement register is the byte offset of this chip's words in the block.
u32 tEndpoint::placement() const { return field(statusPlacement_, 7, 0); }

void tEndpoint::contribute(tInterruptRing::tStatusBlock& block) const {
  if (!forwarding_) return;
  for (const tInterruptSources* sources : sources_) {
    // The offset is in bytes and the block in 16-bit words, so byte 6 is word 3. A word placed
    // past the end is dropped.
    const size_t word = sources->blockOffset() / sizeof(u16);
    if (word < block.size()) block[word] |= sources->statusWord();
  }
}

void tEndpoint::statusChanged() {
  if (forwarding_) ring_.statusChanged();
}

}  // namespace model
