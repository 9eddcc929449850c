#include "bus/dma/dma_channel_control.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kDescriptorAddress = 0x48;
constexpr u32 kDescriptorBytes = 0x50;
constexpr u32 kEventControl = 0x54;
constexpr u32 kCommand = 0x58;
constexpr u32 kStatus = 0x60;
constexpr u32 kByteCountTarget = 0x90;
constexpr u32 kRegister0xA0 = 0xA0;

constexpr u32 kStartCommand = 1u << 0;
constexpr u32 kStopCommand = 1u << 1;
constexpr u32 kCommand4 = 1u << 2;  // together with the start, it makes the channel loop
constexpr u32 kArmByteCountCommand = 1u << 25;

// The two values of the event control that bracket the stop of an abort.
constexpr u32 kAbortBegins = 1;
constexpr u32 kAbortEnds = 2;

constexpr u32 kEndOfRunEvents = kDMAListEnded | kDMAStopped | kDMAFailed;
constexpr u32 kServedEvents = kEndOfRunEvents | kDMAByteCountReached;
constexpr u32 kUnservedEvents = 1u << 12 | 1u << 13 | 1u << 24;

}  // namespace

void tTambDMAChannelControl::start(const tDMADescriptor& descriptor, bool looping) {
  registers_.write64(kDescriptorAddress, descriptor.address);
  registers_.write32(kDescriptorBytes, descriptor.bytesInUse);
  running_ = true;
  registers_.write32(kCommand, looping ? kStartCommand | kCommand4 : kStartCommand);
}

void tTambDMAChannelControl::stop() { registers_.write32(kCommand, kStopCommand); }

void tTambDMAChannelControl::abort() {
  enabledEvents_ = 0;
  registers_.write32(kEventControl, kAbortBegins);
  stop();
  registers_.write32(kEventControl, kAbortEnds);
  running_ = false;
}

void tTambDMAChannelControl::noteInterrupt(u32 entry) {
  if (entry & kEndOfRunEvents) running_ = false;
}

void tTambDMAChannelControl::enableEvents() {
  if (enabledEvents_.exchange(kServedEvents) == kServedEvents) return;
  registers_.write32(kEventControl, (registers_.read32(kEventControl) & ~kUnservedEvents) | kServedEvents);
}

void tTambDMAChannelControl::disableEvents() {
  if (enabledEvents_.exchange(0) == 0) return;
  registers_.write32(kEventControl, registers_.read32(kEventControl) & ~(kServedEvents | kUnservedEvents));
}

void tTambDMAChannelControl::sendCommand4() { registers_.write32(kCommand, kCommand4); }

void tTambDMAChannelControl::armByteCountEvent(u64 byteCount) {
  registers_.write64(kByteCountTarget, byteCount);
  registers_.write32(kCommand, kArmByteCountCommand);
}

u32 tTambDMAChannelControl::readStatus() const { return registers_.read32(kStatus); }

u64 tTambDMAChannelControl::readRegister0xA0() const { return registers_.read64(kRegister0xA0); }

}  // namespace nQelPellam100
