/*
 * Runs the small DMA buffer in which the bridge chip leaves interrupt entries and a status block.
 * initialize() gives the chip the buffer's address and arms the ring. For an interrupt,
 * isInterruptPending() claims it, readNextEntry() steps through the entries, and rearm() makes the
 * ring ready for the next one. The read index has no lock here, so callers must serialize the
 * reading and the re-arming.
 */
#include "bus/interrupts/status_ring.h"

#include "bus/interrupts/interrupt_control.h"

namespace nQelPellam100 {
namespace {

using namespace nInterruptControl;

constexpr u32 kConfigurationRegister = 0x3B4;
constexpr u32 kBufferAddressRegister = 0x3B8;
/// 64-bit registers that must be 0 when the ring starts.
constexpr u32 kFirstClearedRegister = 0x3C0;
// Inclusive: steps of 8 bytes from 0x3C0 to 0x3F8 clear eight registers.
constexpr u32 kLastClearedRegister = 0x3F8;

constexpr u32 kEntryCountShift = 10;
constexpr u32 kRingEnabled = 1u << 16;

constexpr u32 kEntryCount = 6;
constexpr u32 kStatusBlockSize = 64;
constexpr u32 kBufferAlignment = 8;

/// A source in an enable mask, and the control bit that enables it; the bit below that one disables it.
struct tEnablePair {
  u32 source;
  u32 enable;
};

// The first row matches any non-zero mask, so the interrupt as a whole goes on with the first
// source and off with an empty mask.
constexpr tEnablePair kEnablePairs[] = {
    {~0u, kEnable},
    {1u << 24, 1u << 29},
    {1u << 25, 1u << 27},
    {kFixedSources[1], kFixedSources[1]},
    {kFixedSources[0], kFixedSources[0]},
};

}  // namespace

struct tTambDMAChannel::tBuffer {
  // Volatile because the chip changes the entries without the compiler's knowledge.
  volatile u32 entries[kEntryCount];
  u8 statusBlock[kStatusBlockSize];
};

tTambDMAChannel::tTambDMAChannel(const tBridgeWindow& window, tDMAConfiguration& dma, bool noCheck, tStatus2& status)
    : window_(window), noCheck_(noCheck), memory_(dma), map_(dma) {
  setEnables(0);
  withRecord(status, [&](tStatus& record) { allocateBuffer(record); });
  if (status.isFatal()) return;
  map_.syncForDevice();
  initialize();
}

tTambDMAChannel::~tTambDMAChannel() {
  // The chip must be done with the buffer before its mapping is released and its memory freed.
  if (started_) stop();
  map_.release();
  memory_.free();
  mask();
}

void tTambDMAChannel::allocateBuffer(tStatus& status) {
  static_assert(sizeof(tBuffer) == 88);
  memory_.allocate(sizeof(tBuffer), kZeroedMemory, kBufferAlignment, status);
  buffer_ = reinterpret_cast<tBuffer*>(memory_.getAddress());
  map_.map(memory_.getBlock(), 0, sizeof(tBuffer), tDMADirection::kFromDevice, status);
}

void tTambDMAChannel::initialize() {
  readIndex_ = 0;
  map_.resetCursor();
  window_.write32(kConfigurationRegister, 0);
  for (u32 offset = kFirstClearedRegister; offset <= kLastClearedRegister; offset += sizeof(u64)) {
    window_.write64(offset, 0);
  }
  window_.write64(kBufferAddressRegister, map_.nextSegment().address);
  // 64 | 6 << 10 | 1 << 16 = 0x11840. This write enables the ring, so it must follow the buffer
  // address and the cleared registers.
  window_.write32(kConfigurationRegister, kStatusBlockSize | kEntryCount << kEntryCountShift | kRingEnabled);
  window_.write32(kRegister, kArm);
  started_ = true;
}

void tTambDMAChannel::stop() {
  window_.write32(kConfigurationRegister, 0);
  window_.read32(kConfigurationRegister);  // the chip is done with the buffer once this returns
}

void tTambDMAChannel::disable() {
  mask();
  stop();
}

void tTambDMAChannel::reset() {
  // Leaves each source disabled; its enables must be set again after a reset.
  setEnables(0);
  initialize();
}

bool tTambDMAChannel::isInterruptPending() {
  if (noCheck_) return true;
  // Pending means enabled with the arm bit at 0: of these two bits, 0x80000000 is claimed,
  // 0x80000001 is still armed, and 0 is disabled. The mask that follows holds until the interrupt
  // is enabled again.
  if ((window_.read32(kRegister) & (kEnable | kArm)) != kEnable) return false;
  mask();
  return true;
}

void tTambDMAChannel::setEnables(u32 sources) {
  u32 word = 0;
  // For sources 0x200 the word is 0x94000600: bits 31 and 9 enable, bits 28, 26 and 10 disable.
  for (const tEnablePair& pair : kEnablePairs) word |= (sources & pair.source) != 0 ? pair.enable : pair.enable >> 1;
  window_.write32(kRegister, word);
}

void tTambDMAChannel::mask() { window_.write32(kRegister, kDisable); }

void tTambDMAChannel::unmask() { window_.write32(kRegister, kEnable); }

const u8* tTambDMAChannel::getStatusBlock() const { return buffer_->statusBlock; }

u32 tTambDMAChannel::readNextEntry() {
  if (readIndex_ == kEntryCount) return 0;
  if (readIndex_ == 0) {
    // Needed once per pass, before its first entry; the fence keeps the entry reads from moving
    // ahead of it.
    map_.syncForProcessor();
    fullFence();
  }
  return buffer_->entries[readIndex_++];
}

void tTambDMAChannel::rearm() {
  map_.syncForDevice();
  // Without this the next pass would begin where the last one ended and skip the sync.
  readIndex_ = 0;
  buffer_->entries[0] = 0;
  window_.write32(kRegister, kEnable | kArm);
}

}  // namespace nQelPellam100
